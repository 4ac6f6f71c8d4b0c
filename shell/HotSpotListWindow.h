#pragma once

#include <string>
#include <vector>

#include <QDialog>

#include "core/HotSpotTypes.h"

class QCheckBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;

namespace hse {

class HelpEngine;

// frmHSList: the inspector's list window. It lists the hotspots by name and shows the
// selected one's details; what its buttons do is the main window's. It is a window of its
// own, not a child of the main window, so it stays usable while the main window is disabled.
class HotSpotListWindow : public QDialog {
    Q_OBJECT
public:
    static constexpr int HELP_TOPIC = 80;

    explicit HotSpotListWindow(HelpEngine& help, QWidget* parent = nullptr);

    // Lists each hotspot's name as stored, in table order.
    void fill(const std::vector<HotSpotType>& hotSpots);
    // Keep the list in step with the table one line at a time. Each leaves no line current,
    // as a fill does, and none of them raises lineClicked.
    void insertLine(int row, const std::string& name);
    void removeLine(int row);
    void moveLine(int from, int to);
    void setLineText(int row, const std::string& name);
    void clearCurrentLine();
    // Selects a line as a click on it would (-1 selects none).
    void selectLine(int row);
    int selectedLine() const;
    void showDetails(const QString& id, const QString& priority, int enabled);

    QListWidget* list() const { return list_; }
    QGroupBox* details() const { return frDetails_; }
    QLabel* idLabel() const { return lblID_; }
    QLabel* priorityLabel() const { return lblPriority_; }
    QCheckBox* enabledBox() const { return chkEnabled_; }
    QPushButton* changeButton() const { return cmdChange_; }
    QPushButton* deleteButton() const { return cmdDelete_; }
    QPushButton* okButton() const { return cmdOK_; }

signals:
    void lineClicked(int row);
    void lineDoubleClicked(int row);
    void changeClicked();
    void deleteClicked();
    void okClicked();

public slots:
    // Escape presses Delete, the window's cancel button.
    void reject() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    HelpEngine& help_;
    QListWidget* list_;
    QGroupBox* frDetails_;
    QLabel* lblID_;
    QLabel* lblPriority_;
    QCheckBox* chkEnabled_;
    QPushButton* cmdChange_;
    QPushButton* cmdDelete_;
    QPushButton* cmdOK_;
};

}  // namespace hse
