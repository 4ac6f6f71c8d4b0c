#pragma once

#include "editing/PolygonCapture.h"

class QPushButton;

namespace hse {

class StatusStrip;

// What the polygon capture shows as it goes: the start point, the position, the point count
// and the connection in the status strip, and whether OK can be pressed.
class CaptureStatus : public CaptureView {
public:
    CaptureStatus(StatusStrip& strip, QPushButton& ok) : strip_(strip), ok_(ok) {}

    void setStartText(const QString& text) override;
    void setPositionText(const QString& text) override;
    void setPointsText(const QString& text) override;
    void setConnectText(const QString& text) override;
    bool isOkEnabled() const override;
    void setOkEnabled(bool enabled) override;
    void processEvents() override;

private:
    StatusStrip& strip_;
    QPushButton& ok_;
};

}  // namespace hse
