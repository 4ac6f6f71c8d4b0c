/*
 * Builds the whole menu bar in the ActionRegistry constructor and stores each created QAction in
 * actions_, indexed by its Action value. Most entries are described as Item records: addMenu adds
 * a titled menu to the bar and hands it to addItems, which creates, names and keys one action per
 * record. Entries that need a check state or a single shortcut are added one by one after the
 * Item-built ones. The order of calls fixes the menu order, and some steps look up an action that
 * an earlier step must already have stored.
 */
#include "shell/Actions.h"

#include <initializer_list>

#include <QAction>
#include <QKeySequence>
#include <QList>
#include <QMenu>
#include <QMenuBar>

namespace hse {

namespace {

// One menu entry: the Action slot it fills, the object name, the caption with its access key, and
// any shortcuts (an empty list gives none).
struct Item {
    Action action;
    const char* name;
    const char* caption;
    QList<QKeySequence> keys;
};

}  // namespace

ActionRegistry::ActionRegistry(QMenuBar& bar) {
    // Appends each record to `menu` in list order, so calling it again on the same menu, as Edit
    // does, continues after whatever is already there.
    auto addItems = [this](QMenu* menu, std::initializer_list<Item> items) {
        for (const Item& item : items) {
            QAction* a = menu->addAction(QString::fromLatin1(item.caption));
            a->setObjectName(QString::fromLatin1(item.name));
            // An item with no keys keeps the action's default of no shortcut. When there are
            // several keys, Qt treats the first as the primary one, which is the one the menu
            // shows.
            if (!item.keys.isEmpty())
                a->setShortcuts(item.keys);
            // The enum value, cast to an index, picks the slot. A second item with the same Action
            // would overwrite the earlier pointer, though its menu entry would remain.
            actions_[std::size_t(item.action)] = a;
        }
    };
    // Captures `addItems` by reference, so it must not outlive this constructor.
    auto addMenu = [&bar, &addItems](const char* name, const char* caption,
                                     std::initializer_list<Item> items) {
        QMenu* menu = bar.addMenu(QString::fromLatin1(caption));
        menu->setObjectName(QString::fromLatin1(name));
        addItems(menu, items);
        return menu;
    };
    // The standard shortcuts sit beside the access keys.
    QMenu* file = addMenu(
        "mnuFile", "&File",
        {{Action::New, "mnuNew", "&New", {QKeySequence(Qt::CTRL | Qt::Key_N)}},
         {Action::OpenFile, "mnuOpenFile", "&Open File", {QKeySequence(Qt::CTRL | Qt::Key_O)}},
         {Action::SaveFile, "mnuSaveFile", "&Save File", {QKeySequence(Qt::CTRL | Qt::Key_S)}},
         {Action::SaveAs,
          "mnuSaveAs",
          "Save &As ...",
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)}},
         {Action::Export, "mnuExport", "E&xport ...", {}},
         {Action::Import, "mnuImport", "&Import ...", {}},
         {Action::ImportLabelImage, "mnuImportLabelImage", "Import &Label Image ...", {}},
         {Action::Quit, "mnuQuit", "&Exit", {QKeySequence(Qt::CTRL | Qt::Key_Q)}}});
    // Recent Files comes just before Exit.
    recent_ = new QMenu(QStringLiteral("Recent &Files"), file);
    recent_->setObjectName(QStringLiteral("mnuRecentFiles"));
    // Quit was stored by the File items just above, so it can serve as the anchor. The menu now
    // reads … Import Label Image, Recent Files, Exit.
    file->insertMenu(action(Action::Quit), recent_);
    // Inserting before Quit again puts the separator between Recent Files and Exit, giving …
    // Recent Files, separator, Exit.
    file->insertSeparator(action(Action::Quit));

    QMenu* edit = addMenu("mnuEdit", "&Edit",
                          {{Action::LoadImage, "mnuLoadImage", "&Load an Image", {}},
                           {Action::CreateHotSpot, "mnuCreateHotSpot", "&Create a Hotspot", {}},
                           {Action::TestHotSpots, "mnuTestHotSpots", "&Test Hotspots", {}},
                           {Action::InspectHotSpots, "mnuInspectHotSpots", "&Inspect Hotspots", {}},
                           {Action::EditHotSpots, "mnuEditHotSpots", "&Edit Hotspots", {}}});
    // Undo, Redo and the History window come after the first items.
    edit->addSeparator();
    // The separator above splits these off from the five mode items, which all came from one
    // addMenu call.
    addItems(
        edit,
        {{Action::Undo, "mnuUndo", "&Undo", {QKeySequence(QKeySequence::Undo)}},
         {Action::Redo,
          "mnuRedo",
          "&Redo",
          {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z), QKeySequence(Qt::CTRL | Qt::Key_Y)}},
         {Action::History, "mnuHistory", "&History", {}}});

    // The clipboard, with the standard keys.
    edit->addSeparator();
    addItems(edit, {{Action::Cut, "mnuCut", "Cu&t", {QKeySequence(Qt::CTRL | Qt::Key_X)}},
                    {Action::Copy, "mnuCopy", "Co&py", {QKeySequence(Qt::CTRL | Qt::Key_C)}},
                    {Action::Paste, "mnuPaste", "P&aste", {QKeySequence(Qt::CTRL | Qt::Key_V)}},
                    {Action::PasteInPlace,
                     "mnuPasteInPlace",
                     "Paste i&n Place",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_V)}}});

    // Then the commands over the selection.
    edit->addSeparator();
    addItems(
        edit,
        {{Action::SelectAll, "mnuSelectAll", "Select &All", {QKeySequence(Qt::CTRL | Qt::Key_A)}},
         {Action::EnableSelected, "mnuEnableSelected", "Ena&ble Selected Hotspots", {}},
         {Action::DisableSelected, "mnuDisableSelected", "Di&sable Selected Hotspots", {}}});

    // Then the shape tools, each a hotspot from one drag.
    edit->addSeparator();
    addItems(edit, {{Action::DrawRectangle,
                     "mnuRectangle",
                     "Rectan&gle",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_R)}},
                    {Action::DrawEllipse,
                     "mnuEllipse",
                     "Elli&pse",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_E)}},
                    {Action::DrawFreehand,
                     "mnuFreehand",
                     "&Freehand",
                     {QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_F)}}});

    // Then the tools that outline what the picture shows.
    edit->addSeparator();
    // Added directly rather than as an Item because the following entry needs setCheckable, which
    // Item cannot express. The wand keeps the same pattern for consistency within this group.
    QAction* wand = edit->addAction(QStringLiteral("&Magic Wand"));
    wand->setObjectName(QStringLiteral("mnuMagicWand"));
    wand->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_M));
    actions_[std::size_t(Action::MagicWand)] = wand;
    QAction* diagonal = edit->addAction(QStringLiteral("Wand Joins &Diagonal Pixels"));
    diagonal->setObjectName(QStringLiteral("mnuWandDiagonal"));
    // A checkable toggle. It starts unchecked, since nothing here sets it.
    diagonal->setCheckable(true);
    actions_[std::size_t(Action::WandDiagonal)] = diagonal;
    QAction* opaque = edit->addAction(QStringLiteral("Outline &Opaque Areas ..."));
    opaque->setObjectName(QStringLiteral("mnuOutlineOpaqueAreas"));
    actions_[std::size_t(Action::OutlineOpaqueAreas)] = opaque;
    QAction* scissors = edit->addAction(QStringLiteral("Edge-Following &Scissors"));
    scissors->setObjectName(QStringLiteral("mnuScissors"));
    scissors->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_I));
    actions_[std::size_t(Action::Scissors)] = scissors;

    // Then the refits to new artwork.
    edit->addSeparator();
    QAction* transform = edit->addAction(QStringLiteral("Trans&form Hotspots ..."));
    transform->setObjectName(QStringLiteral("mnuTransformHotSpots"));
    actions_[std::size_t(Action::TransformHotSpots)] = transform;
    QAction* replace = edit->addAction(QStringLiteral("Replace &Picture ..."));
    replace->setObjectName(QStringLiteral("mnuReplacePicture"));
    actions_[std::size_t(Action::ReplacePicture)] = replace;

    // The View menu is kept in `view_`, unlike the others, so it can be reached after
    // construction.
    view_ = addMenu(
        "mnuView", "&View",
        {{Action::ZoomIn,
          "mnuZoomIn",
          "Zoom &In",
          {QKeySequence(Qt::CTRL | Qt::Key_Plus), QKeySequence(Qt::CTRL | Qt::Key_Equal)}},
         {Action::ZoomOut, "mnuZoomOut", "Zoom &Out", {QKeySequence(Qt::CTRL | Qt::Key_Minus)}},
         {Action::ActualSize,
          "mnuActualSize",
          "&Actual Size",
          {QKeySequence(Qt::CTRL | Qt::Key_0)}},
         {Action::FitToWindow,
          "mnuFitToWindow",
          "&Fit to Window",
          {QKeySequence(Qt::CTRL | Qt::Key_9)}},
         {Action::FitLargePictures, "mnuFitLargePictures", "Fit &Large Pictures", {}},
         {Action::ShowHotSpots,
          "mnuShowHotSpots",
          "Show &Hotspots",
          {QKeySequence(Qt::CTRL | Qt::Key_H)}}});
    // Item has no checkable field, so these two are made checkable after creation. Show Hotspots
    // starts unchecked and Fit Large Pictures starts checked.
    action(Action::ShowHotSpots)->setCheckable(true);
    action(Action::FitLargePictures)->setCheckable(true);
    action(Action::FitLargePictures)->setChecked(true);
    // The panels come after the zoom items.
    view_->addSeparator();
    QAction* filter = view_->addAction(QStringLiteral("&Filter Hotspots"));
    filter->setObjectName(QStringLiteral("mnuFilterHotSpots"));
    // Ctrl+F filters, while Freehand takes Ctrl+Shift+F, so the two do not clash.
    filter->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_F));
    actions_[std::size_t(Action::FilterHotSpots)] = filter;

    // The returned Help menu is not kept; its actions remain reachable through actions_.
    addMenu("mnuHelp", "&Help",
            {{Action::Contents, "mnuContents", "Contents", {QKeySequence(Qt::Key_F1)}},
             {Action::About, "mnuAbout", "About", {}}});
    // F1 is shown here but answered by each window with its own topic (the window's key
    // handling): the shortcut is live only while the menu itself has the keyboard.
    action(Action::Contents)->setShortcutContext(Qt::WidgetShortcut);
}

}  // namespace hse
