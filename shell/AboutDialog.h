#pragma once

#include <QDialog>
#include <QIcon>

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
    void showLogoFor(qreal ratio);

    QIcon logo_;
    QLabel* qvAbout_;
};

}  // namespace hse
