#pragma once

#include <functional>
#include <string>
#include <vector>

#include <QMetaObject>
#include <QString>

#include "core/HotSpotFile.h"
#include "core/HotSpotTypes.h"
#include "outline/Outline.h"
#include "shell/OpaqueAreasDialog.h"

class QAction;
class QImage;

namespace hse {

class ActionRegistry;
class ToolHost;
class WandMode;

// The commands that outline what the picture shows: the magic wand (a tool of its own) and
// Outline Opaque Areas. Each is offered with Create, and only where the picture has what
// it needs: a picture for the wand, transparency for the opaque areas.
class OutlineCommands {
public:
    OutlineCommands(ToolHost& host, WandMode& wand, const ActionRegistry& actions);
    ~OutlineCommands();
    OutlineCommands(const OutlineCommands&) = delete;
    OutlineCommands& operator=(const OutlineCommands&) = delete;

    // Edit > Outline Opaque Areas: the dialog, then one hotspot for each area ("Area 1",
    // "Area 2", ...), all of them one step.
    void outlineOpaqueAreas();

    // File > Import Label Image: a PNG or BMP of flat colours, one hotspot for each region
    // of one colour but the background the user picks, named by the legend beside the file
    // (the same name with .txt, lines of "#rrggbb name") or by the colour ("Region #3A7F20");
    // all of them one step.
    void importLabelImage();

    void updateOffered();

private:
    // The picture in the 32-bit format the engine reads (its own pixels when it has it).
    QImage enginePixels() const;
    // Adds the outlines as hotspots named by `names`, as one step named `step`, within the
    // table's limit, and reports what it made.
    // `name` gives outline i its name among the entries so far.
    using Namer = std::function<std::string(std::size_t i, const HotSpotDocument& table)>;
    void addOutlines(const std::vector<outline::Boundary>& outlines, const Namer& name,
                     const QString& step);

    ToolHost& host_;
    WandMode& wand_;
    QAction* wandAction_ = nullptr;
    QAction* opaque_ = nullptr;
    QAction* labels_ = nullptr;
    QAction* create_ = nullptr;
    OpaqueAreaOptions opaqueOptions_;
    std::vector<QMetaObject::Connection> connections_;
};

}  // namespace hse
