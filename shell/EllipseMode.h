#pragma once

#include "shell/ShapeMode.h"

namespace hse {

// The Ellipse tool: press at one corner of the ellipse's box and drag to the opposite one;
// Shift keeps a circle. The hotspot has the fewest corners (at most the record's budget) that
// keep every point of the true ellipse within half a picture pixel of it.
class EllipseMode : public ShapeMode {
public:
    using ShapeMode::ShapeMode;
    Mode mode() const override { return Mode::Ellipse; }
    QString instruction() const override;

protected:
    void begin(HSPoint anchor) override;
    void follow(HSPoint at, Qt::KeyboardModifiers modifiers) override;
    ShapePolygon result() const override { return ellipse_; }

private:
    ShapePolygon ellipse_;
};

}  // namespace hse
