/*
 * Implements the outline engine with OpenCV: magic-wand flood selections, edge following with
 * intelligent scissors, and the tracing of boundaries around selections, opaque areas and
 * flat-coloured regions. Pictures arrive as 4-byte B, G, R, A pixels that MatOf wraps without
 * copying; the wand keeps its own 3-channel copy, while the edge follower keeps only the wrapper.
 * Each traced region goes through LargestBoundary, and Components splits a mask into 8-connected
 * regions with exact pixel counts. BuiltInEngine hands out one shared engine, which has no data
 * members.
 */
#include "outline/Outline.h"

#include <algorithm>
#include <cmath>
#include <unordered_map>
#include <utility>

#include <opencv2/core.hpp>
#include <opencv2/imgproc.hpp>
#include <opencv2/imgproc/segmentation.hpp>

namespace hse::outline {

bool Selection::isEmpty() const {
    // Bits hold 0 or 1, as flood writes them; only bytes equal to 1 count as selected.
    return std::find(bits.begin(), bits.end(), std::uint8_t(1)) == bits.end();
}

std::size_t Selection::count() const {
    return std::size_t(std::count(bits.begin(), bits.end(), std::uint8_t(1)));
}

namespace {

// A matrix header over the picture's own pixels: nothing is copied.
cv::Mat MatOf(const PixelsView& pixels) {
    return cv::Mat(pixels.height, pixels.width, CV_8UC4, const_cast<std::uint8_t*>(pixels.bits),
                   std::size_t(pixels.bytesPerLine));
}

cv::Mat MatOf(const Selection& selection) {
    // No row stride is given, so bits must hold exactly width × height bytes, row after row; flood
    // writes into the selection through this header.
    return cv::Mat(selection.height, selection.width, CV_8UC1,
                   const_cast<std::uint8_t*>(selection.bits.data()));
}

HSPoint PointOf(const cv::Point& p, const cv::Point& offset = {}) {
    return HSPoint{p.x + offset.x, p.y + offset.y};
}

// The outer boundary of the largest region of non-zero pixels in `mask` (within `box`).
Boundary LargestBoundary(const cv::Mat& mask, const cv::Rect& box) {
    Boundary result;
    if (box.empty())
        return result;
    std::vector<std::vector<cv::Point>> contours;
    // Only the part inside box is traced, with box.tl() as offset so points come back in mask
    // coordinates; RETR_EXTERNAL skips holes and CHAIN_APPROX_NONE keeps every boundary pixel.
    cv::findContours(mask(box), contours, cv::RETR_EXTERNAL, cv::CHAIN_APPROX_NONE, box.tl());
    const std::vector<cv::Point>* best = nullptr;
    double bestArea = -1;
    for (const auto& c : contours) {
        // A one-pixel-wide region has no area as a polygon: its length breaks the tie.
        const double a = cv::contourArea(c) + 1e-6 * double(c.size());
        if (a > bestArea) {
            bestArea = a;
            best = &c;
        }
    }
    if (best == nullptr)
        return result;
    result.points.reserve(best->size());
    for (const cv::Point& p : *best)
        result.points.push_back(PointOf(p));
    // With one region the pixels are counted exactly; otherwise the polygon area, which runs
    // through boundary pixel centres, gets the boundary length added: a solid 3 × 3 block traces 8
    // points round an area of 4, giving 12.
    result.area = contours.size() == 1 ? std::size_t(cv::countNonZero(mask(box)))
                                       : std::size_t(std::lround(bestArea)) + best->size();
    return result;
}

// Each connected region of the non-zero pixels of `mask` of at least `minArea` pixels: its
// pixel count, its box and its boundary.
struct Component {
    cv::Rect box;
    Boundary boundary;
};
std::vector<Component> Components(const cv::Mat& mask, std::size_t minArea) {
    cv::Mat labels, stats, centroids;
    // Label 0 is the background, hence the loop from 1; a minArea of 0 is read as 1.
    const int n = cv::connectedComponentsWithStats(mask, labels, stats, centroids, 8, CV_32S);
    std::vector<Component> result;
    for (int i = 1; i < n; ++i) {
        const std::size_t area = std::size_t(stats.at<int>(i, cv::CC_STAT_AREA));
        if (area < std::max<std::size_t>(minArea, 1))
            continue;
        const cv::Rect box(stats.at<int>(i, cv::CC_STAT_LEFT), stats.at<int>(i, cv::CC_STAT_TOP),
                           stats.at<int>(i, cv::CC_STAT_WIDTH),
                           stats.at<int>(i, cv::CC_STAT_HEIGHT));
        // Comparing labels with i keeps only this region, as a neighbour's pixels can fall inside
        // its box; the boundary is traced in box coordinates, shifted back, and its area replaced
        // by the labelling's exact count.
        const cv::Mat own = labels(box) == i;
        Component c{box, LargestBoundary(own, cv::Rect(0, 0, box.width, box.height))};
        for (HSPoint& p : c.boundary.points) {
            p.X += box.x;
            p.Y += box.y;
        }
        c.boundary.area = area;
        result.push_back(std::move(c));
    }
    return result;
}

class OpenCvWandPicture final : public WandPicture {
public:
    explicit OpenCvWandPicture(const PixelsView& pixels) {
        // The wand keeps its own 3-channel copy, so alpha plays no part in colour matching and
        // later changes to the picture are not seen.
        cv::cvtColor(MatOf(pixels), colours_, cv::COLOR_BGRA2BGR);
    }

    int width() const override { return colours_.cols; }
    int height() const override { return colours_.rows; }

    void flood(HSPoint seed, int tolerance, Connectivity connectivity, Combine combine,
               Selection& selection) const override {
        const int w = colours_.cols, h = colours_.rows;
        // A selection of another size is reset to all zeros, so Add and Subtract then start from
        // nothing.
        if (selection.width != w || selection.height != h) {
            selection.width = w;
            selection.height = h;
            selection.bits.assign(std::size_t(w) * std::size_t(h), 0);
        }
        if (seed.X < 0 || seed.Y < 0 || seed.X >= w || seed.Y >= h)
            return;
        cv::Mat region = floodMask(colours_, cv::Point(seed.X, seed.Y), tolerance, connectivity);
        cv::Mat chosen = MatOf(selection);
        // floodFill's mask has a one-pixel border; the rectangle at (1, 1) lines it up with the
        // picture.
        const cv::Mat inner = region(cv::Rect(1, 1, w, h));
        switch (combine) {
            case Combine::Replace:
                inner.copyTo(chosen);
                break;
            case Combine::Add:
                cv::bitwise_or(chosen, inner, chosen);
                break;
            case Combine::Subtract:
                chosen.setTo(0, inner);
                break;
        }
    }

    Boundary preview(HSPoint seed, int tolerance, Connectivity connectivity,
                     std::size_t maxPixels) const override {
        const double pixels = double(colours_.cols) * colours_.rows;
        // Scaling both sides by the square root keeps the flooded area near maxPixels: a 4000 ×
        // 3000 picture with maxPixels of 3 million gets scale 0.5 and is flooded at 2000 × 1500.
        const double scale =
            pixels > double(maxPixels) ? std::sqrt(double(maxPixels) / pixels) : 1.0;
        const cv::Mat& small = reduced(scale);
        const int x = std::clamp(int(seed.X * scale), 0, small.cols - 1);
        const int y = std::clamp(int(seed.Y * scale), 0, small.rows - 1);
        if (seed.X < 0 || seed.Y < 0 || seed.X >= colours_.cols || seed.Y >= colours_.rows)
            return {};
        const cv::Mat region = floodMask(small, cv::Point(x, y), tolerance, connectivity);
        Boundary b = LargestBoundary(region, cv::Rect(1, 1, small.cols, small.rows));
        for (HSPoint& p : b.points) {
            // Maps small pixel centres back to full-size ones, also removing the mask's border
            // offset: at scale 0.5, mask point 501 is small pixel 500, and (500.5 / 0.5) - 0.5 =
            // 1000.5 rounds to 1001.
            p.X = int(std::lround((p.X - 1 + 0.5) / scale - 0.5));
            p.Y = int(std::lround((p.Y - 1 + 0.5) / scale - 0.5));
        }
        // Each small pixel stands for 1 / scale² pixels, so 1000 at scale 0.5 count as 4000.
        b.area = std::size_t(double(b.area) / (scale * scale));
        return b;
    }

private:
    static cv::Mat floodMask(const cv::Mat& colours, cv::Point seed, int tolerance,
                             Connectivity connectivity) {
        cv::Mat mask = cv::Mat::zeros(colours.rows + 2, colours.cols + 2, CV_8UC1);
        const int t = std::clamp(tolerance, 0, 255);
        // FLOODFILL_FIXED_RANGE compares each pixel with the seed's colour rather than with its
        // neighbour, so every channel may differ from the seed by at most t; MASK_ONLY leaves the
        // colours untouched; bits 8 to 15 give the value written to the mask, here 1.
        const int flags =
            int(connectivity) | cv::FLOODFILL_MASK_ONLY | cv::FLOODFILL_FIXED_RANGE | (1 << 8);
        cv::floodFill(colours, mask, seed, cv::Scalar(), nullptr, cv::Scalar::all(t),
                      cv::Scalar::all(t), flags);
        return mask;
    }

    const cv::Mat& reduced(double scale) const {
        if (scale >= 1.0)
            return colours_;
        // Only the last reduced copy is kept, rebuilt whenever the scale changes; it is mutable so
        // that the const preview can fill it.
        if (reduced_.empty() || reducedScale_ != scale) {
            cv::resize(colours_, reduced_, cv::Size(), scale, scale, cv::INTER_AREA);
            reducedScale_ = scale;
        }
        return reduced_;
    }

    cv::Mat colours_;
    mutable cv::Mat reduced_;
    mutable double reducedScale_ = 0;
};

class OpenCvEdgeFollower final : public EdgeFollower {
public:
    // picture_ wraps the caller's pixels without copying, so they must stay alive while this
    // follower is used; windows under 16 pixels are raised to 16.
    OpenCvEdgeFollower(const PixelsView& pixels, int window)
        : picture_(MatOf(pixels)), window_(std::max(window, 16)) {}

    void startAt(HSPoint start) override {
        // The window is centred on start and pushed back inside the picture: with 1000 columns, a
        // window of 256 and start.X of 20, x = clamp(-108, 0, 744) = 0.
        const int w = std::min(window_, picture_.cols), h = std::min(window_, picture_.rows);
        const int x = std::clamp(start.X - w / 2, 0, picture_.cols - w);
        const int y = std::clamp(start.Y - h / 2, 0, picture_.rows - h);
        box_ = cv::Rect(x, y, w, h);
        start_ = cv::Point(std::clamp(start.X, x, x + w - 1), std::clamp(start.Y, y, y + h - 1));
        cv::Mat colours;
        cv::cvtColor(picture_(box_), colours, cv::COLOR_BGRA2BGR);
        // A fresh scissors object for each start drops the previous window's map; buildMap
        // computes the costs from the start point in window coordinates, which pathTo reads.
        scissors_ = cv::segmentation::IntelligentScissorsMB();
        scissors_.setEdgeFeatureCannyParameters(32, 100);
        scissors_.setGradientMagnitudeMaxLimit(200);
        scissors_.applyImage(colours);
        scissors_.buildMap(start_ - box_.tl());
        started_ = true;
    }

    std::vector<HSPoint> pathTo(HSPoint target) const override {
        std::vector<HSPoint> path;
        if (!started_)
            return path;
        // A target outside the window is traced to the window's nearest pixel; the real target is
        // appended afterwards, so the last step may be a straight jump.
        const cv::Point inWindow(std::clamp(target.X, box_.x, box_.x + box_.width - 1),
                                 std::clamp(target.Y, box_.y, box_.y + box_.height - 1));
        std::vector<cv::Point> contour;
        scissors_.getContour(inWindow - box_.tl(), contour);
        path.reserve(contour.size() + 1);
        for (const cv::Point& p : contour)
            path.push_back(PointOf(p, box_.tl()));
        // Each path from a started follower begins at the start point and ends at the given
        // target, with either added when the traced contour lacks it.
        if (path.empty() || !(path.front() == PointOf(start_)))
            path.insert(path.begin(), PointOf(start_));
        if (!(path.back() == target))
            path.push_back(target);
        return path;
    }

private:
    cv::Mat picture_;
    int window_;
    cv::Rect box_;
    cv::Point start_;
    bool started_ = false;
    mutable cv::segmentation::IntelligentScissorsMB scissors_;
};

std::uint32_t RgbAt(const std::uint8_t* pixel) {
    // Packs the B, G, R bytes into 0xRRGGBB, ignoring alpha: bytes 0x10, 0x20, 0x30, 0xFF give
    // 0x302010.
    return std::uint32_t(pixel[2]) << 16 | std::uint32_t(pixel[1]) << 8 | pixel[0];
}

class OpenCvEngine final : public Engine {
public:
    std::unique_ptr<WandPicture> prepareWand(const PixelsView& pixels) const override {
        return std::make_unique<OpenCvWandPicture>(pixels);
    }

    std::unique_ptr<EdgeFollower> followEdges(const PixelsView& pixels, int window) const override {
        return std::make_unique<OpenCvEdgeFollower>(pixels, window);
    }

    Boundary outerBoundary(const Selection& selection) const override {
        if (selection.bits.empty())
            return {};
        const cv::Mat mask = MatOf(selection);
        return LargestBoundary(mask, cv::boundingRect(mask));
    }

    std::vector<Boundary> opaqueAreas(const PixelsView& pixels, int alphaThreshold,
                                      std::size_t minArea) const override {
        cv::Mat alpha;
        cv::extractChannel(MatOf(pixels), alpha, 3);
        // Pixels count as opaque only when their alpha is strictly above the threshold, clamped to
        // 0..255.
        const cv::Mat opaque = alpha > std::clamp(alphaThreshold, 0, 255);
        std::vector<Component> parts = Components(opaque, minArea);
        // Regions come out in reading order of their boxes' top-left corners: top first, then
        // left.
        std::sort(parts.begin(), parts.end(), [](const Component& a, const Component& b) {
            return std::pair(a.box.y, a.box.x) < std::pair(b.box.y, b.box.x);
        });
        std::vector<Boundary> result;
        for (Component& c : parts)
            result.push_back(std::move(c.boundary));
        return result;
    }

    LabelRegions labelRegions(const PixelsView& pixels, std::uint32_t background,
                              std::size_t maxColours) const override {
        LabelRegions result;
        const ColourCensus colours = census(pixels, maxColours);
        // More distinct colours than maxColours gives no regions, only flat set to false.
        if (!colours.flat) {
            result.flat = false;
            return result;
        }
        // One plane of colour keys, so each colour's pixels are one comparison away.
        cv::Mat keys(pixels.height, pixels.width, CV_32SC1);
        for (int y = 0; y < pixels.height; ++y) {
            const std::uint8_t* row = pixels.bits + y * pixels.bytesPerLine;
            auto* out = keys.ptr<std::int32_t>(y);
            for (int x = 0; x < pixels.width; ++x)
                out[x] = std::int32_t(RgbAt(row + 4 * x));
        }
        for (const auto& [rgb, count] : colours.colours) {
            // Only the background's low 24 bits are compared, as the keys carry no alpha.
            if (rgb == (background & 0xFFFFFFu))
                continue;
            // Each colour costs one comparison over the whole key plane, so maxColours also bounds
            // the number of passes; a key stays below 0x1000000 and fits in int.
            const cv::Mat mine = keys == int(rgb);
            for (Component& c : Components(mine, 1))
                result.regions.push_back(LabelRegion{rgb, std::move(c.boundary)});
        }
        // Largest first; the stable sort keeps equal areas in census order, which puts the most
        // common colour first.
        std::stable_sort(result.regions.begin(), result.regions.end(),
                         [](const LabelRegion& a, const LabelRegion& b) {
                             return a.boundary.area > b.boundary.area;
                         });
        return result;
    }

    ColourCensus census(const PixelsView& pixels, std::size_t maxColours) const override {
        ColourCensus result;
        std::unordered_map<std::uint32_t, std::size_t> counts;
        for (int y = 0; y < pixels.height; ++y) {
            const std::uint8_t* row = pixels.bits + y * pixels.bytesPerLine;
            // No 24-bit colour equals 0xFFFFFFFF, so the first pixel of each row always looks up
            // its slot, and runs of one colour reuse it; the pointer stays valid through later
            // insertions, as unordered_map keeps element addresses across rehashing.
            std::uint32_t last = 0xFFFFFFFFu;
            std::size_t* slot = nullptr;
            for (int x = 0; x < pixels.width; ++x) {
                const std::uint32_t rgb = RgbAt(row + 4 * x);
                if (rgb != last) {
                    slot = &counts[rgb];
                    last = rgb;
                    // The census stops at the first colour beyond the limit: with maxColours 16,
                    // the 17th distinct colour ends it with flat false and result.colours left
                    // unfilled.
                    if (counts.size() > maxColours) {
                        result.flat = false;
                        return result;
                    }
                }
                ++*slot;
            }
        }
        result.colours.assign(counts.begin(), counts.end());
        std::sort(result.colours.begin(), result.colours.end(), [](const auto& a, const auto& b) {
            // Most pixels first; equal counts go by the smaller RGB value.
            return std::pair(b.second, a.first) < std::pair(a.second, b.first);
        });
        return result;
    }
};

}  // namespace

const Engine& BuiltInEngine() {
    // Built once, on the first call; the language makes concurrent first calls wait for that
    // construction.
    static const OpenCvEngine engine;
    return engine;
}

}  // namespace hse::outline
