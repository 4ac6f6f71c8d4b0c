#pragma once

#include <QDialog>

class QLabel;

namespace hse {

// frmAbout: the product's title, version and credits.
class AboutDialog : public QDialog {
    Q_OBJECT
public:
    explicit AboutDialog(QWidget* parent = nullptr);
    QLabel* logo() const { return qvAbout_; }

protected:
    void showEvent(QShowEvent* event) override;

private:
    QLabel* qvAbout_;
};

}  // namespace hse
