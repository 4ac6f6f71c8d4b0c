/*
 * Forwards each report of a polygon capture to one of the status strip's four fields or to the OK
 * button. Both are held by reference, so they must outlive this object.
 */
#include "shell/CaptureStatus.h"

#include <QCoreApplication>
#include <QPushButton>

#include "shell/StatusStrip.h"

namespace hse {

void CaptureStatus::setStartText(const QString& text) {
    strip_.setStartPoint(text);
}

void CaptureStatus::setPositionText(const QString& text) {
    strip_.setPosition(text);
}

void CaptureStatus::setPointsText(const QString& text) {
    strip_.setPointCount(text);
}

void CaptureStatus::setConnectText(const QString& text) {
    strip_.setConnection(text);
}

bool CaptureStatus::isOkEnabled() const {
    return ok_.isEnabled();
}

void CaptureStatus::setOkEnabled(bool enabled) {
    ok_.setEnabled(enabled);
}

// Runs the events already queued, such as pending repaints, before control returns to the capture.
void CaptureStatus::processEvents() {
    QCoreApplication::processEvents();
}

}  // namespace hse
