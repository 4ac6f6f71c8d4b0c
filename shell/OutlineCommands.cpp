/*
 * Connects the magic wand, Outline Opaque Areas and Import Label Image actions to the outline
 * engine that the wand mode supplies, and turns the boundaries it finds into hotspots.
 * updateOffered sets what is enabled from the Create action and the picture; it runs at
 * construction and on each of three signals. Both commands pass the engine a PixelsView over a
 * 32-bit image and let a dialog pick the parameters. They then hand the boundaries and a naming
 * function to addOutlines, which simplifies each outline and names it and gives it an ID against a
 * working copy of the table. addOutlines then adds them all to the document as one step.
 */
#include "shell/OutlineCommands.h"

#include <algorithm>
#include <map>

#include <QAction>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>

#include "core/AnsiText.h"
#include "core/EditRules.h"
#include "core/HotSpotTable.h"
#include "core/NumberText.h"
#include "core/Simplify.h"
#include "editing/Document.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "shell/Actions.h"
#include "shell/CommandState.h"
#include "shell/LabelImageDialog.h"
#include "shell/PictureBox.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"
#include "shell/WandMode.h"

namespace hse {

namespace {

// The view borrows the image's bits without copying them, so the QImage must outlive every use of
// the view; each caller keeps it in a local for the whole command.
outline::PixelsView View(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

bool NameIsFree(const HotSpotDocument& table, const std::string& name) {
    // The name is cut to NAME_CHARS and trimmed as the stored field would be, so the clash check
    // sees the name that will actually be kept.
    return NameClashes(table, Trim(FixedField(name, NAME_CHARS)), -1).empty();
}

// The legend of a label image: "#rrggbb name" lines; other lines are passed over.
std::map<std::uint32_t, std::string> ReadLegend(const QString& path) {
    std::map<std::uint32_t, std::string> legend;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return legend;
    for (const QByteArray& raw : file.readAll().split('\n')) {
        const QString line = QString::fromUtf8(raw).trimmed();
        // For example, "#3a7f20 Lake" passes: it has at least 9 characters, '#' first and a space
        // at index 7, and its name starts at index 8.
        if (line.size() < 9 || line[0] != QLatin1Char('#') || !line[7].isSpace())
            continue;
        bool ok = false;
        // A non-hex digit leaves ok false and the line is skipped; a later line for the same
        // colour replaces the earlier name.
        const std::uint32_t rgb = line.mid(1, 6).toUInt(&ok, 16);
        const QString name = line.mid(8).trimmed();
        if (ok && !name.isEmpty())
            legend[rgb] = name.toStdString();
    }
    return legend;
}

}  // namespace

OutlineCommands::OutlineCommands(ToolHost& host, WandMode& wand, const ActionRegistry& actions)
    : host_(host),
      wand_(wand),
      wandAction_(actions.action(Action::MagicWand)),
      opaque_(actions.action(Action::OutlineOpaqueAreas)),
      labels_(actions.action(Action::ImportLabelImage)),
      create_(actions.action(Action::CreateHotSpot)) {
    wand_.setConnectivityOption(actions.action(Action::WandDiagonal));
    // One lambda serves all three signals that can change what is offered.
    auto update = [this] { updateOffered(); };
    connections_ = {
        QObject::connect(wandAction_, &QAction::triggered, [this] { wand_.start(); }),
        QObject::connect(opaque_, &QAction::triggered, [this] { outlineOpaqueAreas(); }),
        QObject::connect(labels_, &QAction::triggered, [this] { importLabelImage(); }),
        QObject::connect(create_, &QAction::enabledChanged, update),
        QObject::connect(&host_.document(), &Document::pictureReplaced, update),
        QObject::connect(&host_.document(), &Document::areaChanged, update),
    };
    // Sets the starting state, before any of the signals fires.
    updateOffered();
}

OutlineCommands::~OutlineCommands() {
    // The actions and the document outlive this object.
    for (const QMetaObject::Connection& c : connections_)
        QObject::disconnect(c);
}

void OutlineCommands::updateOffered() {
    const PictureBox* box = host_.pictureBox();
    const bool picture = create_->isEnabled() && box && !box->picture().isNull();
    wandAction_->setEnabled(picture);
    host_.SetButtonState(picture, ToolButton::Wand);
    opaque_->setEnabled(picture && box->picture().hasAlphaChannel());
    // The regions of a label image lie over the picture, or over a blank area.
    labels_->setEnabled(create_->isEnabled());
}

QImage OutlineCommands::enginePixels() const {
    const QImage& picture = host_.pictureBox()->picture();
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    // PictureBox keeps alpha pictures as ARGB32_Premultiplied, so those are always converted here;
    // an image already in the wanted format is returned as it is.
    return picture.format() == format ? picture : picture.convertToFormat(format);
}

void OutlineCommands::outlineOpaqueAreas() {
    // Does nothing while a mode is active or when the action is not offered, even when called
    // directly.
    if (host_.mode() != Mode::None || !opaque_->isEnabled())
        return;
    const outline::Engine* engine = wand_.acquireEngine();
    if (!engine)
        return;
    // pixels must stay alive for as long as the dialog's counter and the final search use the
    // view.
    const QImage pixels = enginePixels();
    const outline::PixelsView view = View(pixels);
    OpaqueAreasDialog dialog(
        opaqueOptions_,
        [engine, view](const OpaqueAreaOptions& o) {
            return engine->opaqueAreas(view, o.alphaThreshold, std::size_t(o.minArea)).size();
        },
        host_.dialogParent());
    const std::optional<OpaqueAreaOptions> options = dialog.run();
    if (!options)
        return;
    // The accepted options are stored so the next run starts from them; Cancel leaves them as they
    // were.
    opaqueOptions_ = *options;
    const std::vector<outline::Boundary> areas =
        engine->opaqueAreas(view, options->alphaThreshold, std::size_t(options->minArea));
    if (areas.empty()) {
        host_.services().boxes.show(
            QStringLiteral("No opaque area of %1 pixels or more was found.").arg(options->minArea),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    // "Area 1", "Area 2", ..., passing over the numbers whose names the table has.
    int next = 1;
    addOutlines(
        areas,
        [&next](std::size_t, const HotSpotDocument& table) {
            while (!NameIsFree(table, "Area " + std::to_string(next)))
                ++next;
            return "Area " + std::to_string(next++);
        },
        QStringLiteral("Outline Opaque Areas"));
}

void OutlineCommands::importLabelImage() {
    if (host_.mode() != Mode::None || !labels_->isEnabled())
        return;
    MessageBoxes& boxes = host_.services().boxes;
    const std::optional<QString> chosen = host_.services().files.open(
        QString(), QStringLiteral("Label image|*.PNG;*.BMP"), QStringLiteral("Import Label Image"));
    // Cancel or an empty path ends the command with no message.
    if (!chosen || chosen->isEmpty())
        return;
    const QString path = *chosen;
    // Returns void, so each check can end the command with return refuse(...).
    auto refuse = [&](const QString& why) {
        boxes.show(QStringLiteral("Cannot import ") + path + QStringLiteral(": ") + why,
                   MsgButtons::OK, MsgIcon::Exclamation, QStringLiteral("Import Label Image"));
    };
    QImage labels(path);
    if (labels.isNull())
        return refuse(QStringLiteral("it is not a PNG or BMP picture that can be read."));
    const AreaSize area = host_.document().area();
    // The label image must match the document's area exactly, not the picture's size.
    if (labels.width() != area.width || labels.height() != area.height)
        return refuse(QStringLiteral("it is %1 x %2 pixels, and the area %3 x %4.")
                          .arg(labels.width())
                          .arg(labels.height())
                          .arg(area.width)
                          .arg(area.height));
    const outline::Engine* engine = wand_.acquireEngine();
    if (!engine)
        return;
    // After conversion to RGB32 the pixels are 32-bit with any alpha dropped, so the engine reads
    // colours only.
    if (labels.format() != QImage::Format_RGB32)
        labels = labels.convertToFormat(QImage::Format_RGB32);
    const outline::PixelsView view = View(labels);
    const outline::Engine::ColourCensus census = engine->census(view);
    if (!census.flat)
        return refuse(QStringLiteral("it has more than 1024 colours, so it is no label image."));
    const QFileInfo file(path);
    const std::map<std::uint32_t, std::string> legend =
        ReadLegend(file.dir().filePath(file.completeBaseName() + QStringLiteral(".txt")));
    LabelImageDialog dialog(census.colours, legend, host_.dialogParent());
    const std::optional<std::uint32_t> background = dialog.run();
    if (!background)
        return;
    const outline::Engine::LabelRegions found = engine->labelRegions(view, *background);
    if (found.regions.empty())
        return refuse(QStringLiteral("it has no region but the background."));
    std::vector<outline::Boundary> outlines;
    // outlines keeps the order of found.regions, so the namer's index i finds the region's colour.
    for (const outline::LabelRegion& r : found.regions)
        outlines.push_back(r.boundary);
    // The legend's name for the colour, or the colour; a second region of a colour is
    // "... 2", and so on.
    addOutlines(
        outlines,
        [&](std::size_t i, const HotSpotDocument& table) {
            const std::uint32_t rgb = found.regions[i].rgb;
            const auto named = legend.find(rgb);
            // The padding gives 0x00FF00 the name "Region #00FF00", and toUpper gives 0x3a7f20 the
            // name "Region #3A7F20".
            const std::string base = named != legend.end()
                                         ? named->second
                                         : "Region " + QStringLiteral("#%1")
                                                           .arg(rgb, 6, 16, QLatin1Char('0'))
                                                           .toUpper()
                                                           .toStdString();
            std::string name = base;
            // Earlier regions are already in the working table, so a second "Lake" region becomes
            // "Lake 2" and a third becomes "Lake 3".
            for (int n = 2; !NameIsFree(table, name); ++n)
                name = base + " " + std::to_string(n);
            return name;
        },
        QStringLiteral("Import Label Image"));
}

void OutlineCommands::addOutlines(const std::vector<outline::Boundary>& outlines, const Namer& name,
                                  const QString& step) {
    Document& doc = host_.document();
    // The room for new hotspots is never negative, so a full or overfull table makes nothing.
    const int room = std::max(0, CREATE_LIMIT_HOTSPOTS - doc.count());
    // The new entries' IDs are found as the dialog finds one, each among those before it.
    HotSpotDocument table = doc.data();
    std::vector<HotSpotType> recs;
    double error = 0;
    for (std::size_t i = 0; i < outlines.size() && int(recs.size()) < room; ++i) {
        const SimplifiedOutline simple = SimplifyOutline(outlines[i].points);
        // Outlines too small after simplifying are skipped before the namer runs, so they use
        // neither room nor an "Area n" number.
        if (simple.points.size() < std::size_t(MIN_AREA_POINTS))
            continue;
        // The error reported is the largest over the outlines kept.
        error = std::max(error, simple.error);
        HotSpotType rec;
        const int n = int(simple.points.size());
        // NumPoints counts the closing copy too, so 5 simplified points give 6.
        rec.NumPoints = int16_t(n + 1);
        for (int p = 0; p < n; ++p)
            rec.Points[p] = simple.points[p];
        rec.Points[n] = simple.points[0];  // closed by a copy of the first point
        rec.Name = FixedField(name(i, table), NAME_CHARS);
        // Each ID is taken from the working table, which already holds this call's earlier
        // entries, so the new IDs differ from one another.
        rec.ID = int16_t(NextFreeID(table));
        rec.Priority = 1;
        rec.Enabled = 1;
        table.HotSpots.push_back(rec);
        recs.push_back(rec);
    }
    // The message comes only when the limit stopped the loop with outlines left.
    if (recs.size() < outlines.size() && int(recs.size()) == room)
        host_.services().boxes.show(
            QStringLiteral("Only %1 of the %2 outlines were made into hotspots: a table holds "
                           "at most %3 hotspots.")
                .arg(recs.size())
                .arg(outlines.size())
                .arg(CREATE_LIMIT_HOTSPOTS),
            MsgButtons::OK, MsgIcon::Exclamation);
    // When nothing was kept, nothing is added and the status line is left alone.
    if (recs.empty())
        return;
    doc.addHotSpots(recs, step);
    host_.statusStrip()->setInstruction(
        QStringLiteral("%1 hotspots, each within %2 px").arg(recs.size()).arg(error, 0, 'f', 1));
    CommandState& commands = host_.commands();
    commands.setEnabled(Command::Test, true);
    commands.setEnabled(Command::Inspect, true);
    // Create is turned off once the table reaches its limit.
    if (doc.count() >= CREATE_LIMIT_HOTSPOTS)
        commands.setEnabled(Command::Create, false);
}

}  // namespace hse
