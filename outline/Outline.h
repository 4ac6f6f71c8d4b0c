#pragma once

#include <cstddef>
#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "core/HotSpotTypes.h"

namespace hse::outline {

// Outlines taken from the picture: the connected region of similar colour around a point (the
// magic wand), paths along the picture's edges (edge following), the opaque parts of a picture
// with transparency, and the flat-colour regions of a label image. Plain C++ over OpenCV's image
// processing; the editor reaches it through Engine, from a module it loads on first use.

// The picture's own pixels, not copied: 32 bits a pixel, bytes blue, green, red, alpha in
// memory order (Qt's RGB32 and ARGB32 on a little-endian machine).
struct PixelsView {
    const std::uint8_t* bits = nullptr;
    int width = 0;
    int height = 0;
    std::ptrdiff_t bytesPerLine = 0;
};

enum class Connectivity { Four = 4, Eight = 8 };

// How a new region combines with the one already chosen.
enum class Combine { Replace, Add, Subtract };

// Pixels of the picture that are chosen: one byte a pixel, 0 or 1, width × height.
struct Selection {
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> bits;
    bool isEmpty() const;
    std::size_t count() const;
};

// One region's outer boundary: the centres of its edge pixels in order around it (holes are
// not part of it), and the number of pixels inside.
struct Boundary {
    std::vector<HSPoint> points;
    std::size_t area = 0;
};

// A flat-colour region of a label image.
struct LabelRegion {
    std::uint32_t rgb = 0;  // 0xRRGGBB
    Boundary boundary;
};

// A picture prepared for the wand: the colour planes it floods over, made once.
class WandPicture {
public:
    virtual ~WandPicture() = default;
    virtual int width() const = 0;
    virtual int height() const = 0;
    // The region of pixels connected to `seed` (by `connectivity`) whose every channel is
    // within `tolerance` (0-255) of the seed's, combined into `selection` (which takes the
    // picture's size when it has another). A seed outside the picture changes nothing.
    virtual void flood(HSPoint seed, int tolerance, Connectivity connectivity, Combine combine,
                       Selection& selection) const = 0;
    // The same at a reduced scale for live feedback while the tolerance is dragged: the
    // outline comes back in full-picture coordinates, from a picture of at most `maxPixels`.
    virtual Boundary preview(HSPoint seed, int tolerance, Connectivity connectivity,
                             std::size_t maxPixels) const = 0;
};

// Follows the picture's strongest edges from a start point: a map of the cheapest paths is
// computed over a window around the start (about 512 × 512 pixels), so a pointer move costs
// only a walk back along that map.
class EdgeFollower {
public:
    virtual ~EdgeFollower() = default;
    // Makes `start` the point that paths begin at: computes the window's map.
    virtual void startAt(HSPoint start) = 0;
    // The path from the start to `target` (both included), along edges where the picture
    // has them; a target outside the window is joined to the window's edge by a straight line.
    virtual std::vector<HSPoint> pathTo(HSPoint target) const = 0;
};

// What the outline module offers.
class Engine {
public:
    virtual ~Engine() = default;
    virtual std::unique_ptr<WandPicture> prepareWand(const PixelsView& pixels) const = 0;
    virtual std::unique_ptr<EdgeFollower> followEdges(const PixelsView& pixels,
                                                      int window = 512) const = 0;
    // The outer boundary of the largest connected part of `selection`.
    virtual Boundary outerBoundary(const Selection& selection) const = 0;
    // Each connected region whose alpha is above `alphaThreshold` and that holds at least
    // `minArea` pixels, in reading order of their top-left pixel.
    virtual std::vector<Boundary> opaqueAreas(const PixelsView& pixels, int alphaThreshold,
                                              std::size_t minArea) const = 0;
    // Each connected region of one colour but `background` (0xRRGGBB), largest first. A
    // picture of more than `maxColours` colours is no label image: `flat` is false and no
    // region is made.
    struct LabelRegions {
        bool flat = true;
        std::vector<LabelRegion> regions;
    };
    virtual LabelRegions labelRegions(const PixelsView& pixels, std::uint32_t background,
                                      std::size_t maxColours = 1024) const = 0;
    // The colours (0xRRGGBB) of a label image with their pixel counts, most common first.
    // Counting stops at more than `maxColours` colours: such a picture is not `flat`.
    struct ColourCensus {
        bool flat = true;
        std::vector<std::pair<std::uint32_t, std::size_t>> colours;
    };
    virtual ColourCensus census(const PixelsView& pixels, std::size_t maxColours = 1024) const = 0;
};

// The engine of this build, for the module's entry point and for tests that link it directly.
const Engine& BuiltInEngine();

// The module's entry point, hseOutlineEngine(ENGINE_VERSION), gives the engine only to an
// editor built against this same interface.
inline constexpr int ENGINE_VERSION = 1;
using EngineEntry = const Engine* (*)(int version);

}  // namespace hse::outline
