/*
 * Implements MessageBoxes with a QMessageBox over the active window. It maps the button set and
 * icon to Qt's, makes OK or Yes the default button, and turns the button pressed back into a
 * MsgResult. An empty title falls back to the title given at construction.
 */
#include "platform/QtMessageBoxes.h"

#include <QApplication>
#include <QMessageBox>

namespace hse {

QtMessageBoxes::QtMessageBoxes(QString appTitle) : appTitle_(std::move(appTitle)) {}

MsgResult QtMessageBoxes::show(const QString& text, MsgButtons buttons, MsgIcon icon,
                               const QString& title) {
    QMessageBox box(QApplication::activeWindow());
    box.setWindowTitle(title.isEmpty() ? appTitle_ : title);
    box.setText(text);
    // Only Question and Exclamation get an icon; Exclamation shows as Qt's Warning, and None shows
    // no icon.
    box.setIcon(icon == MsgIcon::Question      ? QMessageBox::Question
                : icon == MsgIcon::Exclamation ? QMessageBox::Warning
                                               : QMessageBox::NoIcon);
    switch (buttons) {
        case MsgButtons::OK:
            box.setStandardButtons(QMessageBox::Ok);
            box.setDefaultButton(QMessageBox::Ok);
            break;
        case MsgButtons::YesNo:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No);
            box.setDefaultButton(QMessageBox::Yes);
            break;
        case MsgButtons::YesNoCancel:
            box.setStandardButtons(QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
            box.setDefaultButton(QMessageBox::Yes);
            break;
    }
    // exec returns the pressed standard button as an int, which the switch below compares with
    // Qt's button values.
    const int answer = box.exec();
    switch (answer) {
        case QMessageBox::Yes:
            return MsgResult::Yes;
        case QMessageBox::No:
            return MsgResult::No;
        case QMessageBox::Cancel:
            return MsgResult::Cancel;
        // Ok lands here too and gives OK for an OK box.
        default:
            // Closing a Yes/No box by its title bar counts as No; an OK box can only say OK.
            return buttons == MsgButtons::OK            ? MsgResult::OK
                   : buttons == MsgButtons::YesNoCancel ? MsgResult::Cancel
                                                        : MsgResult::No;
    }
}

}  // namespace hse
