/*
 * Drives the real main window the way a user would, with message boxes, file dialogs, help and
 * polygon regions all answered from scripts held as members. Tests queue answers in
 * `boxes.answers` and `files.answers` before running the command that asks. `blankArea` or
 * `loadPicture` must run before the pointer and key helpers, because `box()` stays null until a
 * picture window exists. Pointer helpers send move, press and release events straight to the
 * picture box. `OnNextModal` arms a polling timer before a modal dialog opens, and `Painted` and
 * `Changed` compare grabbed pixels.
 */
#include "support/EditorFixture.h"

#include <QCheckBox>
#include <QLineEdit>

#include "shell/SizeDialog.h"
#include "shell/Toolbar.h"

namespace hse::test {

// The scripted members are declared before `window_`, so they are already built when they are
// handed to the window here.
EditorFixture::EditorFixture() {
    window_ = std::make_unique<MainWindow>(Services{boxes, files, help, regions});
    window_->resize(1000, 700);
    // Waits until the window is exposed, so that geometry and `mapToGlobal` are settled before
    // tests send positioned events; a timeout is ignored.
    window_->show();
    (void)QTest::qWaitForWindowExposed(window_.get());
}

EditorFixture::~EditorFixture() {
    // Leave without the close question: the tests that want it close the window themselves.
    document().setModified(false);
    // The window is destroyed explicitly, after the modified flag is cleared and while the
    // scripted members it was given still exist.
    window_.reset();
}

// Searches only the toolbar's subtree, so a dialog's own `cmdOK` is never returned; `findChild`
// gives nullptr when nothing matches.
QPushButton* EditorFixture::ok() const {
    return window_->toolbar()->findChild<QPushButton*>(QStringLiteral("cmdOK"));
}

QPushButton* EditorFixture::cancel() const {
    return window_->toolbar()->findChild<QPushButton*>(QStringLiteral("cmdCancel"));
}

// Null before `blankArea` or `loadPicture` has made a picture window; `move` checks this, but
// `click`, `key` and `Painted` use the pointer as it is.
PictureBox* EditorFixture::box() const {
    return window_->pictureWindow() ? window_->pictureWindow()->pictureBox() : nullptr;
}

void EditorFixture::blankArea(int width, int height) {
    // The No answers the question that Load Image asks first, and that answer leads to the size
    // dialog; it is appended after any answers already queued.
    boxes.answers << MsgResult::No;
    window_->LoadImageCommand();
    SizeDialog* size = window_->sizeDialog();
    // On failure, `QVERIFY` returns from this helper only: the failure is recorded and the calling
    // test keeps running.
    QVERIFY(size);
    size->heightEdit()->setText(QString::number(height));
    size->widthEdit()->setText(QString::number(width));
    // The OK button is looked up inside the dialog, because `ok()` would find the main window's
    // toolbar button of the same name.
    size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // Lets events posted by the OK click run before the caller inspects the window.
    QCoreApplication::processEvents();
    // The load question is part of this step, not of what a test then checks.
    boxes.prompts.clear();
}

void EditorFixture::loadPicture(const QImage& picture, const QString& path) {
    QVERIFY(picture.save(path, "PNG"));
    // Put at the front of the answers, ahead of anything a test queued earlier, so that it answers
    // the load question.
    boxes.answers.prepend(MsgResult::Yes);
    files.answers << path;
    window_->LoadImageCommand();
    QCOMPARE(box()->picture().size(), picture.size());
}

void EditorFixture::move(double x, double y) {
    PictureBox* b = box();
    QVERIFY(b);
    const QPointF local(x, y);
    // No button in either the button or the buttons argument, so this is a hover move; `sendEvent`
    // delivers it synchronously, so the editor's state has changed by the time `move` returns.
    QMouseEvent event(QEvent::MouseMove, local, b->mapToGlobal(local), Qt::NoButton, Qt::NoButton,
                      Qt::NoModifier);
    QApplication::sendEvent(b, &event);
}

void EditorFixture::click(double x, double y, Qt::MouseButton button) {
    // The pointer is moved first, so move handling sees the position before the press, as with a
    // real hand.
    move(x, y);
    PictureBox* b = box();
    const QPointF local(x, y);
    QMouseEvent press(QEvent::MouseButtonPress, local, b->mapToGlobal(local), button, button,
                      Qt::NoModifier);
    QApplication::sendEvent(b, &press);
    // The release reports no buttons held, because after it nothing is pressed.
    QMouseEvent release(QEvent::MouseButtonRelease, local, b->mapToGlobal(local), button,
                        Qt::NoButton, Qt::NoModifier);
    QApplication::sendEvent(b, &release);
}

void EditorFixture::key(Qt::Key k) {
    QTest::keyClick(box(), k);
}

void EditorFixture::drawPolygon(const QList<QPoint>& points) {
    for (const QPoint& p : points)
        click(p.x(), p.y());
    // Closing relies on a click within closing distance of the first point, which exactly on it
    // always is; `points` must not be empty, since `first()` on an empty list is undefined.
    click(points.first().x(), points.first().y());
}

void EditorFixture::createHotSpot(const QString& name, const QList<QPoint>& points,
                                  const QString& priority, bool enabled) {
    window_->StartCreate();
    drawPolygon(points);
    // Armed before the OK click, because that click opens the properties dialog modally and does
    // not return until the dialog closes; the strings are captured by value for the timer's
    // lambda.
    OnNextModal([=](QWidget* dialog) {
        dialog->findChild<QLineEdit*>(QStringLiteral("txtHSName"))->setText(name);
        dialog->findChild<QLineEdit*>(QStringLiteral("txtPriority"))->setText(priority);
        dialog->findChild<QCheckBox*>(QStringLiteral("chkEnabled"))->setChecked(enabled);
        dialog->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    });
    ok()->click();
}

void OnNextModal(std::function<void(QWidget*)> f) {
    // A parentless timer that polls every 5 ms; it stops and deletes itself only once it has found
    // a visible modal widget.
    auto* timer = new QTimer;
    timer->setInterval(5);
    QObject::connect(timer, &QTimer::timeout, [timer, f] {
        QWidget* modal = QApplication::activeModalWidget();
        // Keeps polling while no modal widget is up, or while one exists but is not shown yet.
        if (!modal || !modal->isVisible())
            return;
        // Stopped before `f` runs, so that a dialog opened by `f` cannot fire this timer again;
        // `deleteLater` is used because this code runs inside the timer's own timeout.
        timer->stop();
        timer->deleteLater();
        f(modal);
        // A dialog the script left open is closed so the test does not hang.
        if (modal->isVisible())
            QTimer::singleShot(0, modal, &QWidget::close);
    });
    timer->start();
}

QImage Painted(PictureBox* box) {
    // Converted to RGB32 so that `pixel()` values of two grabs compare directly, whatever format
    // the grabbed pixmap had.
    return box->grab().toImage().convertToFormat(QImage::Format_RGB32);
}

// `before` must have the size of the current grab; points are collected row by row, so they come
// out ordered by y and then by x.
QList<QPoint> Changed(PictureBox* box, const QImage& before) {
    const QImage now = Painted(box);
    QList<QPoint> out;
    for (int y = 0; y < now.height(); ++y)
        for (int x = 0; x < now.width(); ++x)
            if (now.pixel(x, y) != before.pixel(x, y))
                out << QPoint(x, y);
    return out;
}

}  // namespace hse::test
