#pragma once

#include <functional>

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

namespace hse {

struct EditorState;
class HelpEngine;
class MessageBoxes;

// frmHSName: the name, priority and enabled flag of a hotspot, and its ID. In Create mode OK
// turns the captured polygon into a new hotspot; in Inspect mode it rewrites the selected
// hotspot's fields. Both checks (priority range, unique name) keep the dialog open.
class HotSpotDialog : public QDialog {
    Q_OBJECT
public:
    static constexpr int HELP_TOPIC = 140;
    static constexpr int NAME_TYPING_LIMIT = 31;

    HotSpotDialog(EditorState& state, MessageBoxes& boxes, HelpEngine& help,
                  QWidget* parent = nullptr);

    // Run by OK in Create mode once the entries are valid, with the new hotspot already added.
    std::function<void()> onCreated;

    // Fills the fields for a change (the inspector's Change).
    void setFields(const QString& name, int enabled, const QString& priority, const QString& id);

    QLineEdit* nameEdit() const { return txtHSName_; }
    QLineEdit* priorityEdit() const { return txtPriority_; }
    QLabel* idLabel() const { return lblHSID_; }
    QCheckBox* enabledBox() const { return chkEnabled_; }

public slots:
    void accept() override;

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool inspecting() const;

    EditorState& state_;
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
