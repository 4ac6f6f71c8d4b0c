#pragma once

#include <functional>

#include <QWidget>

class QLineEdit;
class QPushButton;

namespace hse {

// frmSize: asks for the height and width of a blank drawing area. It does not block the
// editor; OK and Cancel report to the owner through the callbacks and close the window.
class SizeDialog : public QWidget {
    Q_OBJECT
public:
    explicit SizeDialog(QWidget* parent = nullptr);

    // Called by OK with the entries' texts; returns true when the dialog may close.
    std::function<bool(const QString& height, const QString& width)> onOk;
    std::function<void()> onCancel;

    QLineEdit* heightEdit() const { return txtHeight_; }
    QLineEdit* widthEdit() const { return txtWidth_; }

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    QLineEdit* txtHeight_;
    QLineEdit* txtWidth_;
    QPushButton* cmdOK_;
    QPushButton* cmdCancel_;
};

}  // namespace hse
