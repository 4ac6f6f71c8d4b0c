/*
 * Wires Transform Hotspots and Replace Picture to their actions. It keeps them enabled from
 * History's and Load Image's state and from the hotspot count. Each command rechecks that state
 * first and asks the user through a dialog or message box. It then ends any merge and hands the
 * change to the document in a single call.
 */
#include "shell/RefitCommands.h"

#include <optional>

#include <QAction>
#include <QImage>

#include "core/AnsiText.h"
#include "core/Limits.h"
#include "core/NumberText.h"
#include "editing/Document.h"
#include "platform/FileDialogs.h"
#include "platform/MessageBoxes.h"
#include "platform/QVImage.h"
#include "shell/Actions.h"
#include "shell/CommandState.h"
#include "shell/PictureBox.h"
#include "shell/PictureLoader.h"
#include "shell/PictureWindow.h"
#include "shell/ToolHost.h"
#include "shell/TransformDialog.h"

namespace hse {

RefitCommands::RefitCommands(ToolHost& host, PictureLoader& pictures, const ActionRegistry& actions)
    : host_(host),
      pictures_(pictures),
      transform_(actions.action(Action::TransformHotSpots)),
      replace_(actions.action(Action::ReplacePicture)),
      load_(actions.action(Action::LoadImage)),
      history_(actions.action(Action::History)) {
    connect(transform_, &QAction::triggered, this, &RefitCommands::transformHotSpots);
    connect(replace_, &QAction::triggered, this, &RefitCommands::replacePicture);
    // History is on exactly where a step may be taken (no mode, or editing); Load Image only
    // with no mode.
    connect(history_, &QAction::enabledChanged, this, &RefitCommands::updateOffered);
    connect(load_, &QAction::enabledChanged, this, &RefitCommands::updateOffered);
    connect(&host_.document(), &Document::tableChanged, this, &RefitCommands::updateOffered);
    updateOffered();
}

void RefitCommands::updateOffered() {
    const bool history = history_->isEnabled();
    // Transform also needs at least one hotspot; Replace Picture also needs Load Image to be on.
    transform_->setEnabled(history && host_.document().count() > 0);
    replace_->setEnabled(history && load_->isEnabled());
}

void RefitCommands::transformHotSpots() {
    // The enabled state is recomputed here, so the command acts only under the current conditions,
    // not those of the last signal.
    updateOffered();
    if (!transform_->isEnabled())
        return;
    Document& doc = host_.document();
    const HotSpotKeys selection = doc.selection();
    TransformDialog dialog(doc.area(), int(selection.size()), doc.count(), host_.dialogParent());
    const std::optional<TransformChoice> choice = dialog.run();
    if (!choice)
        return;
    HotSpotKeys keys = selection;
    // With no selection, or when the dialog asks for all, every hotspot is collected in table
    // order.
    if (choice->allHotSpots || keys.isEmpty()) {
        keys.clear();
        for (int i = 0; i < doc.count(); ++i)
            keys.insert(doc.keyAt(i));
    }
    // Ending the merge first keeps this change from being folded into a preceding step.
    doc.endMerge();
    const QImage shown = host_.pictureBox() ? host_.pictureBox()->picture() : QImage();
    doc.transformHotSpots(keys, choice->transform, choice->area, shown);
}

void RefitCommands::replacePicture() {
    updateOffered();
    if (!replace_->isEnabled())
        return;
    Document& doc = host_.document();
    const std::optional<QString> chosen = host_.services().files.open(
        QString(), PictureLoader::imageFilter(), QStringLiteral("Replace Picture"));
    if (!chosen || chosen->isEmpty())
        return;
    // Blanks around the chosen path are trimmed before the file is decoded and its path stored.
    const QString path = QString::fromStdString(Trim(chosen->toStdString()));
    const QImage previous = host_.pictureBox() ? host_.pictureBox()->picture() : QImage();
    const std::optional<QImage> picture = pictures_.decodePictureFile(path);
    // No picture means the load was refused, and nothing is changed.
    if (!picture)
        return;
    const AreaSize old = doc.area();
    // A picture without an image keeps the area, as Load Image's does.
    const AreaSize area = picture->isNull() ? old : AreaSize{picture->width(), picture->height()};
    PointTransform t;
    // The question comes only when the size changes and hotspots exist. Otherwise t keeps its
    // default and the hotspots stay where they are.
    if (area != old && doc.count() > 0) {
        const MsgResult scale = host_.services().boxes.show(
            QStringLiteral("The new picture is %1 x %2 pixels and the area %3 x %4. Do you want "
                           "to scale the hotspots to the new size? (No keeps them where they "
                           "are, inside the new area.)")
                .arg(area.width)
                .arg(area.height)
                .arg(old.width)
                .arg(old.height),
            MsgButtons::YesNoCancel, MsgIcon::Question, QStringLiteral("Replace Picture"));
        if (scale == MsgResult::Cancel) {
            // The imaging control holds the picture shown again, as after a failed load.
            if (PictureWindow* window = host_.pictureWindow())
                window->decoder()->setPicture(previous);
            return;
        }
        if (scale == MsgResult::Yes) {
            // Each axis scales on its own. For example, 800 x 600 to 1600 x 900 gives scaleX 2.0
            // and scaleY 1.5.
            t.scaleX = double(area.width) / old.width;
            t.scaleY = double(area.height) / old.height;
        }
    }
    doc.endMerge();
    // The path is cut to IMAGE_PATH_CHARS, and the previous picture is passed along with the new
    // one.
    doc.replacePicture(previous, *picture, area, FixedField(path.toStdString(), IMAGE_PATH_CHARS),
                       t);
    // As after Load Image: a picture is there to draw on (up to the table's limit), and to
    // save hotspots over.
    CommandState& commands = host_.commands();
    // Create is turned on only below CREATE_LIMIT_HOTSPOTS, while Save and Save As are turned on
    // regardless.
    if (doc.count() < CREATE_LIMIT_HOTSPOTS)
        commands.setEnabled(Command::Create, true);
    commands.setEnabled(Command::SaveFile, true);
    commands.setMenuItem(Command::SaveAs, true);
}

}  // namespace hse
