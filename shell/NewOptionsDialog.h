#pragma once

#include <QDialog>

class QRadioButton;

namespace hse {

// frmNewOptions: what a new document starts from. OK only hides it, so it keeps the option
// chosen last time for the next New.
class NewOptionsDialog : public QDialog {
    Q_OBJECT
public:
    explicit NewOptionsDialog(QWidget* parent = nullptr);

    QRadioButton* option1() const { return option1_; }
    QRadioButton* option2() const { return option2_; }
    QRadioButton* option3() const { return option3_; }

public slots:
    // The dialog has no cancel: Escape does nothing.
    void reject() override {}

protected:
    void showEvent(QShowEvent* event) override;

private:
    QRadioButton* option1_;
    QRadioButton* option2_;
    QRadioButton* option3_;
};

}  // namespace hse
