/*
 * Builds the benchmarks' inputs: hotspot records and tables from fixed arithmetic or a seeded
 * generator, a patterned picture, fixture paths, and a BenchEditor that drives the real MainWindow
 * through scripted dialogs. BenchEditor's constructor keeps a strict order: the answers are queued
 * before Load Image asks for them, the size dialog is filled and accepted, and only then is the
 * picture box fetched and given its picture. Events from send go straight to that box, in box
 * coordinates.
 */
#include "BenchFixtures.h"

#include <cmath>
#include <random>

#include <QApplication>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPushButton>

#include "core/AnsiText.h"
#include "shell/PictureWindow.h"
#include "shell/SizeDialog.h"

namespace hse::bench {

HotSpotType RoundHotSpot(int id, int cx, int cy, int radius) {
    HotSpotType h;
    h.Name = FixedField("Spot " + std::to_string(id), NAME_CHARS);
    h.ID = int16_t(id);
    h.Priority = int16_t(id % 7);
    h.NumPoints = MAX_RECORD_POINTS;
    for (int i = 0; i < MAX_POINTS; ++i) {
        // Point i sits at angle 2*pi*i/MAX_POINTS from (cx + radius, cy); a quarter of the way
        // round, the angle is pi/2 and the point is (cx, cy + radius).
        const double a = 2 * M_PI * i / MAX_POINTS;
        h.Points[i] = {cx + int(std::lround(radius * std::cos(a))),
                       cy + int(std::lround(radius * std::sin(a)))};
    }
    // The extra entry repeats point 0 so the outline closes on itself.
    h.Points[MAX_POINTS] = h.Points[0];
    return h;
}

// Everything is fixed arithmetic, so every call builds the same table.
HotSpotDocument LargeDocument() {
    HotSpotDocument doc;
    doc.ImagePath = "/home/user/Pictures/floor plan.png";
    doc.HotSpots.reserve(1000);
    for (int i = 0; i < 1000; ++i) {
        HotSpotType h;
        // Names run from "Room 10000" to "Room 10999", all of one length; resize pads them with
        // spaces to NAME_CHARS.
        h.Name = "Room " + std::to_string(10000 + i);
        h.Name.resize(NAME_CHARS, ' ');
        h.ID = static_cast<int16_t>(i);
        // i % 100 gives 0 to 99, so priorities run from 1 to 100.
        h.Priority = static_cast<int16_t>(1 + i % 100);
        h.Enabled = 1;
        h.NumPoints = MAX_POINTS + 1;
        // Point j of hotspot i is ((7i + 13j) mod 4000, (3i + 29j) mod 3000); hotspot 1, point 2
        // is (33, 61).
        for (int j = 0; j <= MAX_POINTS; ++j)
            h.Points[static_cast<std::size_t>(j)] = {(i * 7 + j * 13) % 4000,
                                                     (i * 3 + j * 29) % 3000};
        doc.HotSpots.push_back(h);
    }
    return doc;
}

// All draws come from one generator in a fixed order (centre, size, then each point's distance),
// so a seed always gives the same table. The ranges need width and height of at least 800 and a
// maxSize of at least 100, and points must leave room for the closing entry at index points.
std::vector<HotSpotType> RandomRings(int count, int points, unsigned seed, int width, int height,
                                     int maxSize) {
    std::mt19937 random(seed);
    std::uniform_int_distribution<int> cx(400, width - 400), cy(400, height - 400);
    std::uniform_int_distribution<int> size(100, maxSize);
    std::uniform_int_distribution<int> priority(0, 20);
    std::vector<HotSpotType> table(static_cast<std::size_t>(count));
    for (HotSpotType& h : table) {
        const int x = cx(random), y = cy(random), r = size(random);
        // Each point's distance ranges from a third of the ring's size up to the full size: with r
        // = 600, from 200 to 600 pixels.
        std::uniform_int_distribution<int> radius(r / 3, r);
        for (int i = 0; i < points; ++i) {
            const double angle = i * 2 * M_PI / points;
            const int d = radius(random);
            h.Points[std::size_t(i)] = {x + int(std::lround(d * std::cos(angle))),
                                        y + int(std::lround(d * std::sin(angle)))};
        }
        h.Points[std::size_t(points)] = h.Points[0];
        h.NumPoints = int16_t(points + 1);
        h.Priority = int16_t(priority(random));
        h.Enabled = 1;
    }
    return table;
}

// Red follows x, green y and blue x XOR y, each masked to 0..255; pixel (300, 5) gets red 44,
// green 5 and blue 297 & 255 = 41.
QImage PatternedPicture(int width, int height) {
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        // Format_RGB32 stores one 32-bit word per pixel, so a scan line can be written as QRgb
        // values.
        auto* line = reinterpret_cast<QRgb*>(image.scanLine(y));
        for (int x = 0; x < width; ++x)
            line[x] = qRgb(x & 255, y & 255, (x ^ y) & 255);
    }
    return image;
}

QString FixturePicture(const char* name) {
    return QStringLiteral(HSE_FIXTURES_DIR "/images/") + QLatin1String(name);
}

// Only fills an empty variable, so a platform the caller names wins; it has to run before
// QApplication is created.
void UseOffscreenPlatformUnlessChosen() {
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
}

BenchEditor::BenchEditor(int width, int height) {
    window = std::make_unique<MainWindow>(Services{boxes, files, help, regions});
    window->resize(1600, 1100);
    window->show();
    // Answers are used in the order queued: No for the first question Load Image asks, Yes for the
    // one after the size dialog.
    boxes.answers << MsgResult::No << MsgResult::Yes;
    window->LoadImageCommand();
    SizeDialog* size = window->sizeDialog();
    size->heightEdit()->setText(QString::number(height));
    size->widthEdit()->setText(QString::number(width));
    // Clicking OK applies the typed size to the blank area.
    size->findChild<QPushButton*>(QStringLiteral("cmdOK"))->click();
    // The box is read only once the dialog has closed; send and move need it set.
    box = window->pictureWindow()->pictureBox();
    box->setPicture(PatternedPicture(width, height));
}

void BenchEditor::send(QEvent::Type type, QPointF at, Qt::MouseButton button,
                       Qt::MouseButtons held) {
    // The screen position is derived from the same point, so local and global coordinates agree;
    // sendEvent delivers the event before it returns.
    QMouseEvent event(type, at, box->mapToGlobal(at), button, held, Qt::NoModifier);
    QApplication::sendEvent(box, &event);
}

}  // namespace hse::bench
