#pragma once

// The editor's things the benchmarks work on: a large hotspot document, the picture files of
// the tests, and the real main window on a large patterned picture.

#include <memory>
#include <vector>

#include <QEvent>
#include <QImage>
#include <QPointF>
#include <QString>

#include "core/HotSpotTable.h"
#include "platform/Regions.h"
#include "shell/MainWindow.h"
#include "shell/PictureBox.h"
#include "support/ScriptedFileDialogs.h"
#include "support/ScriptedHelpEngine.h"
#include "support/ScriptedMessageBoxes.h"

namespace hse::bench {

// 1000 hotspots of 101 points (the closing copy included) within 4000 x 3000 pixels, with
// names and a picture path: about 450 KB as a hotspot file.
HotSpotDocument LargeDocument();

// count hotspots of `points` points and the closing copy: rings at random radii around random
// centres at least 400 pixels inside width x height, of sizes from 100 to maxSize pixels, with
// priorities from 0 to 20 so that some overlaps are contested. A seed gives one table.
std::vector<HotSpotType> RandomRings(int count, int points, unsigned seed, int width, int height,
                                     int maxSize);

// A round hotspot of 100 corners and the closing copy, named "Spot <id>", of priority id % 7.
HotSpotType RoundHotSpot(int id, int cx, int cy, int radius);

// A picture of that size with a pattern over every pixel, so nothing in it compresses away.
QImage PatternedPicture(int width, int height);

// A picture file among the test fixtures.
QString FixturePicture(const char* name);

// Qt's offscreen platform, unless the caller's environment names one.
void UseOffscreenPlatformUnlessChosen();

// The real main window with scripted dialogs, 1600 x 1100 and shown, holding a blank area of
// width x height (through Load Image, No, the size dialog, Yes) that shows a patterned
// picture of that size.
struct BenchEditor {
    BenchEditor(int width, int height);

    // A mouse event on the picture box at a point of the box.
    void send(QEvent::Type type, QPointF at, Qt::MouseButton button, Qt::MouseButtons held);
    // A move with no button held.
    void move(QPointF at) { send(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton); }

    ScriptedMessageBoxes boxes;
    ScriptedFileDialogs files;
    ScriptedHelpEngine help;
    PolygonRegions regions;
    std::unique_ptr<MainWindow> window;
    PictureBox* box = nullptr;
};

}  // namespace hse::bench
