#include "shell/OutlineCommands.h"

#include <algorithm>

#include <QAction>
#include <QImage>

#include "core/AnsiText.h"
#include "core/HotSpotTable.h"
#include "core/Simplify.h"
#include "editing/Document.h"
#include "platform/MessageBoxes.h"
#include "shell/Actions.h"
#include "shell/CommandState.h"
#include "shell/PictureBox.h"
#include "shell/StatusStrip.h"
#include "shell/ToolHost.h"
#include "shell/WandMode.h"

namespace hse {

namespace {

outline::PixelsView View(const QImage& image) {
    return {image.constBits(), image.width(), image.height(), image.bytesPerLine()};
}

}  // namespace

OutlineCommands::OutlineCommands(ToolHost& host, WandMode& wand, const ActionRegistry& actions)
    : host_(host),
      wand_(wand),
      wandAction_(actions.action(Action::MagicWand)),
      opaque_(actions.action(Action::OutlineOpaqueAreas)),
      create_(actions.action(Action::CreateHotSpot)) {
    wand_.setConnectivityOption(actions.action(Action::WandDiagonal));
    auto update = [this] { updateOffered(); };
    connections_ = {
        QObject::connect(wandAction_, &QAction::triggered, [this] { wand_.start(); }),
        QObject::connect(opaque_, &QAction::triggered, [this] { outlineOpaqueAreas(); }),
        QObject::connect(create_, &QAction::enabledChanged, update),
        QObject::connect(&host_.document(), &Document::pictureReplaced, update),
        QObject::connect(&host_.document(), &Document::areaChanged, update),
    };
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
    opaque_->setEnabled(picture && box->picture().hasAlphaChannel());
}

QImage OutlineCommands::enginePixels() const {
    const QImage& picture = host_.pictureBox()->picture();
    const QImage::Format format =
        picture.hasAlphaChannel() ? QImage::Format_ARGB32 : QImage::Format_RGB32;
    return picture.format() == format ? picture : picture.convertToFormat(format);
}

void OutlineCommands::outlineOpaqueAreas() {
    if (host_.mode() != Mode::None || !opaque_->isEnabled())
        return;
    const outline::Engine* engine = wand_.acquireEngine();
    if (!engine)
        return;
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
    opaqueOptions_ = *options;
    const std::vector<outline::Boundary> areas =
        engine->opaqueAreas(view, options->alphaThreshold, std::size_t(options->minArea));
    if (areas.empty()) {
        host_.services().boxes.show(
            QStringLiteral("No opaque area of %1 pixels or more was found.").arg(options->minArea),
            MsgButtons::OK, MsgIcon::Exclamation);
        return;
    }
    std::vector<std::string> names;
    for (std::size_t i = 0; i < areas.size(); ++i)
        names.push_back("Area " + std::to_string(i + 1));
    addOutlines(areas, names, QStringLiteral("Outline Opaque Areas"));
}

void OutlineCommands::addOutlines(const std::vector<outline::Boundary>& outlines,
                                  const std::vector<std::string>& names, const QString& step) {
    Document& doc = host_.document();
    const int room = std::max(0, CREATE_LIMIT_HOTSPOTS - doc.count());
    // The new entries' IDs are found as the dialog finds one, each among those before it.
    HotSpotDocument table = doc.data();
    std::vector<HotSpotType> recs;
    double error = 0;
    for (std::size_t i = 0; i < outlines.size() && int(recs.size()) < room; ++i) {
        const SimplifiedOutline simple = SimplifyOutline(outlines[i].points);
        if (simple.points.size() < std::size_t(MIN_AREA_POINTS))
            continue;
        error = std::max(error, simple.error);
        HotSpotType rec;
        const int n = int(simple.points.size());
        rec.NumPoints = int16_t(n + 1);
        for (int p = 0; p < n; ++p)
            rec.Points[p] = simple.points[p];
        rec.Points[n] = simple.points[0];  // closed by a copy of the first point
        rec.Name = FixedField(names[i], NAME_CHARS);
        rec.ID = int16_t(NextFreeID(table));
        rec.Priority = 1;
        rec.Enabled = 1;
        table.HotSpots.push_back(rec);
        recs.push_back(rec);
    }
    if (recs.size() < outlines.size() && int(recs.size()) == room)
        host_.services().boxes.show(
            QStringLiteral("Only %1 of the %2 outlines were made into hotspots: a table holds "
                           "at most %3 hotspots.")
                .arg(recs.size())
                .arg(outlines.size())
                .arg(CREATE_LIMIT_HOTSPOTS),
            MsgButtons::OK, MsgIcon::Exclamation);
    if (recs.empty())
        return;
    doc.addHotSpots(recs, step);
    host_.statusStrip()->setInstruction(
        QStringLiteral("%1 hotspots, each within %2 px").arg(recs.size()).arg(error, 0, 'f', 1));
    CommandState& commands = host_.commands();
    commands.setEnabled(Command::Test, true);
    commands.setEnabled(Command::Inspect, true);
    if (doc.count() >= CREATE_LIMIT_HOTSPOTS)
        commands.setEnabled(Command::Create, false);
}

}  // namespace hse
