#pragma once

#include <optional>
#include <string>

#include <QDialog>

#include "core/HotSpotTable.h"

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hse {

class HelpEngine;
class MessageBoxes;

// What the user entered in the properties dialog.
struct HotSpotFields {
    std::string name;  // NAME_CHARS characters, blank-padded
    int16_t id = 0;
    int16_t priority = 0;
    int16_t enabled = 0;
};

// frmHSName: the name, priority and enabled flag of a hotspot, and its ID. It creates
// (the fields of a new hotspot, with the next free ID) or changes (the fields the caller
// fills in). OK checks the priority range and that the name is unique in the table, keeping
// the dialog open on a failure; it changes nothing itself: run() returns what was entered.
class HotSpotDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HELP_TOPIC = 140;
    static constexpr int NAME_TYPING_LIMIT = 31;

    enum class Purpose { Create, Change };

    // `self` is the index of the entry being changed (its own name is no clash); -1 when
    // creating.
    HotSpotDialog(Purpose purpose, const HotSpotDocument& table, int self, MessageBoxes& boxes,
                  HelpEngine& help, QWidget* parent = nullptr);

    // Fills the fields for a change (the inspector's Change).
    void setFields(const QString& name, int enabled, const QString& priority, const QString& id);

    // Shows the dialog modally; the entries on OK, nothing on Cancel.
    std::optional<HotSpotFields> run();

    QLineEdit* nameEdit() const { return txtHSName_; }
    QLineEdit* priorityEdit() const { return txtPriority_; }
    QLabel* idLabel() const { return lblHSID_; }
    QCheckBox* enabledBox() const { return chkEnabled_; }

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool changing() const { return purpose_ == Purpose::Change; }

    Purpose purpose_;
    const HotSpotDocument& table_;
    int self_;
    QString shownName_;
    std::optional<HotSpotFields> result_;
    MessageBoxes& boxes_;
    HelpEngine& help_;
    QLineEdit* txtHSName_;
    QLabel* lblHSID_;
    QLineEdit* txtPriority_;
    QCheckBox* chkEnabled_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

}  // namespace hse
