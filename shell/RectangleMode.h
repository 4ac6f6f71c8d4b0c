#pragma once

#include "shell/ShapeMode.h"

namespace hse {

// The Rectangle tool: press at one corner and drag to the opposite one; Shift keeps a square.
// The hotspot has the rectangle's four corners.
class RectangleMode : public ShapeMode {
public:
    using ShapeMode::ShapeMode;
    Mode mode() const override { return Mode::Rectangle; }
    QString instruction() const override;

protected:
    void begin(HSPoint anchor) override;
    void follow(HSPoint at, Qt::KeyboardModifiers modifiers) override;
    ShapePolygon result() const override;

private:
    HSPoint corner_{};
};

}  // namespace hse
