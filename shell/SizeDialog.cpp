/*
 * A small non-blocking window asks for a height and a width as text, both starting at "50", and
 * hands them to its owner through onOk. The OK and Cancel buttons and the Return key all finish
 * through the two connected lambdas, which call the owner's callbacks before closing. Because the
 * window deletes itself on close, the owner must not keep its pointer after either button ends it.
 */
#include "shell/SizeDialog.h"

#include <QFormLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "shell/ScreenPlacement.h"

namespace hse {

// Qt::Window makes it a top-level window even with a parent, so it does not sit inside the
// editor's layout.
SizeDialog::SizeDialog(QWidget* parent) : QWidget(parent, Qt::Window) {
    setObjectName(QStringLiteral("frmSize"));
    // Closing deletes the widget, so heightEdit() and widthEdit() become dangling once OK or
    // Cancel has closed it.
    setAttribute(Qt::WA_DeleteOnClose);
    setWindowTitle(QString());

    auto* intro1 = new QLabel(QStringLiteral("Enter the height and width of the hotspot area."));
    auto* intro2 = new QLabel(QStringLiteral("This area will determine the size of your hotspot."));
    intro1->setWordWrap(true);
    intro2->setWordWrap(true);
    txtHeight_ = new QLineEdit(QStringLiteral("50"));
    txtHeight_->setObjectName(QStringLiteral("txtHeight"));
    txtWidth_ = new QLineEdit(QStringLiteral("50"));
    txtWidth_->setObjectName(QStringLiteral("txtWidth"));
    auto* lblHeight = new QLabel(QStringLiteral("Height"));
    auto* lblWidth = new QLabel(QStringLiteral("Width"));
    lblHeight->setBuddy(txtHeight_);
    lblWidth->setBuddy(txtWidth_);
    txtHeight_->setAccessibleName(QStringLiteral("Height"));
    txtWidth_->setAccessibleName(QStringLiteral("Width"));

    cmdOK_ = new QPushButton(QStringLiteral("OK"));
    cmdOK_->setObjectName(QStringLiteral("cmdOK"));
    cmdOK_->setDefault(true);
    cmdOK_->setAutoDefault(true);
    cmdCancel_ = new QPushButton(QStringLiteral("Cancel"));
    cmdCancel_->setObjectName(QStringLiteral("cmdCancel"));

    auto* form = new QFormLayout;
    form->addRow(lblHeight, txtHeight_);
    form->addRow(lblWidth, txtWidth_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(intro1);
    layout->addWidget(intro2);
    layout->addLayout(form);
    layout->addWidget(cmdOK_);
    layout->addWidget(cmdCancel_);
    resize(178, 240);  // design size 2670x3600 twips

    connect(cmdOK_, &QPushButton::clicked, this, [this] {
        // With no onOk set, OK simply closes the window; an onOk that returns false keeps it open
        // with the entries as typed, so the owner can reject bad numbers.
        if (!onOk || onOk(txtHeight_->text(), txtWidth_->text()))
            close();
    });
    // Cancel closes the window whatever onCancel does, and runs onCancel first so the owner still
    // sees live entries.
    connect(cmdCancel_, &QPushButton::clicked, this, [this] {
        if (onCancel)
            onCancel();
        close();
    });
    // Return in either entry presses the default button.
    connect(txtHeight_, &QLineEdit::returnPressed, cmdOK_, &QPushButton::click);
    connect(txtWidth_, &QLineEdit::returnPressed, cmdOK_, &QPushButton::click);

    CentreOnScreen(this);
}

// Return or Enter that reaches the window itself, and not a line edit, goes to OK in the same way.
void SizeDialog::keyPressEvent(QKeyEvent* event) {
    if (event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) {
        cmdOK_->click();
        return;
    }
    QWidget::keyPressEvent(event);
}

}  // namespace hse
