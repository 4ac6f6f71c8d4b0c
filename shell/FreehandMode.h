#pragma once

#include <vector>

#include "shell/ShapeMode.h"

namespace hse {

// The Freehand tool: press and draw round the area with the button held, a lasso that the
// release closes. The stroke is drawn as it goes, with the line that will close it; the
// hotspot is the stroke simplified to the fewest corners that keep it within one picture
// pixel, or, where that needs more than the record holds, the closest outline within it.
class FreehandMode : public ShapeMode {
public:
    // The error the simplified lasso may have, in picture pixels.
    static constexpr double TOLERANCE = 1.0;

    using ShapeMode::ShapeMode;
    Mode mode() const override { return Mode::Freehand; }
    QString instruction() const override;

    // The pixels the stroke in progress has passed through, in order.
    const std::vector<HSPoint>& stroke() const { return stroke_; }

protected:
    void begin(HSPoint anchor) override;
    void follow(HSPoint at, Qt::KeyboardModifiers modifiers) override;
    ShapePolygon result() const override;

private:
    std::vector<HSPoint> stroke_;
};

}  // namespace hse
