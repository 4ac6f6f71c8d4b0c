/*
 * Builds the top tool strip: a picture background with one image button per entry of the static
 * table, each paired with a hidden twin holding its disabled icon. Clicks come out as the clicked
 * signal with the table index as a ToolButton. SetButtonState swaps icons between a button and its
 * twin, keeping the enabled flags in the shared EditorState. An event filter on the background and
 * the buttons turns mouse moves into showInstruction calls, with EditorState's LastHover used to
 * skip repeats.
 */
#include "shell/Toolbar.h"

#include <QEvent>
#include <QPushButton>
#include <QToolButton>

#include "platform/QVImage.h"
#include "shell/PictureIcon.h"

namespace hse {

namespace {

constexpr int kTwipsPerPixel = 15;

}  // namespace

// The row order must follow the ToolButton values, since the constructor's index becomes
// ToolButton(i) both in clicked and in SetButtonState. The last field is the left edge in twips:
// 600 gives 40 pixels.
const std::array<Toolbar::ButtonInfo, TOOL_BUTTON_COUNT>& Toolbar::buttons() {
    static const std::array<ButtonInfo, TOOL_BUTTON_COUNT> info = {{
        {"cmdOpenFile", "cmdxopen", "open", "Open File", "Open a hotspot file.", 120},
        {"cmdLoad", "cmdxload", "load", "Load", "Load an image file.", 600},
        {"cmdSaveFile", "cmdxSaveFile", "save", "Save File", "Save a hotspot file.", 1080},
        {"cmdCreate", "cmdxCreate", "create", "Create", "Create a hotspot.", 1560},
        {"cmdTest", "cmdxTest", "test", "Test", "Test hotspots.", 2040},
        {"cmdInspect", "cmdxInspect", "inspect", "Inspect", "Inspect hotspots.", 2520},
        {"cmdHelp", "cmdxhelp", "help", "Help", "Obtain help.", 3000},
        {"cmdEdit", "cmdxEdit", "edit", "Edit Hotspots",
         "Edit hotspots: move them and their corners.", 3480},
        {"cmdWand", "cmdxWand", "wand", "Magic Wand",
         "Outline a region of similar colour in the picture.", 3960},
        {"cmdScissors", "cmdxScissors", "scissors", "Edge-Following Scissors",
         "Outline along the edges in the picture.", 4440},
        {"cmdRectangle", "cmdxRectangle", "rectangle", "Rectangle",
         "Drag out a rectangle hotspot; Shift keeps a square.", 4920},
        {"cmdEllipse", "cmdxEllipse", "ellipse", "Ellipse",
         "Drag out an ellipse hotspot; Shift keeps a circle.", 5400},
        {"cmdFreehand", "cmdxFreehand", "freehand", "Freehand",
         "Draw round an area with the button held: a lasso hotspot.", 5880},
    }};
    return info;
}

Toolbar::Toolbar(EditorState& state, QWidget* parent) : QWidget(parent), state_(state) {
    setObjectName(QStringLiteral("picToolBox"));
    setFixedHeight(870 / kTwipsPerPixel);

    // Mouse tracking plus the event filter let moves over the bare background reach
    // hoverBackground without a button held.
    background_ = new QVImage(this);
    background_->setObjectName(QStringLiteral("qvimgToolBox"));
    background_->setPicture(ReadOwnPicture(QStringLiteral(":/toolbar/background.png")));
    background_->setMouseTracking(true);
    background_->installEventFilter(this);
    background_->setAccessibleName(QStringLiteral("Toolbar"));

    // A hidden button used only as a third slot to swap two icons in SetButtonState.
    temp_ = new QToolButton(this);
    temp_->setObjectName(QStringLiteral("cmdxTemp"));
    temp_->hide();

    const auto& info = buttons();
    for (int i = 0; i < TOOL_BUTTON_COUNT; ++i) {
        const QString pic = QString::fromLatin1(info[i].picture);
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(info[i].name));
        b->setIcon(PictureIcon(QStringLiteral(":/icons/") + pic + QStringLiteral(".png")));
        // Each button is 30×30 pixels at y 8 (120 twips); the x values in the table sit 480 twips,
        // 32 pixels, apart, leaving a 2-pixel gap.
        b->setGeometry(info[i].x / kTwipsPerPixel, 120 / kTwipsPerPixel, 30, 30);
        b->setIconSize(QSize(26, 26));
        b->setAutoRaise(false);
        b->setMouseTracking(true);
        b->setFocusPolicy(Qt::NoFocus);
        b->setAccessibleName(QString::fromLatin1(info[i].accessible));
        b->setAccessibleDescription(QString::fromLatin1(info[i].hoverText));
        b->installEventFilter(this);
        // The index is captured by value, so each lambda reports its own button after the loop
        // ends.
        connect(b, &QToolButton::clicked, this, [this, i] { emit clicked(ToolButton(i)); });
        buttons_[i] = b;

        // The twin is never shown; it keeps the icon the button is not currently showing.
        auto* t = new QToolButton(this);
        t->setObjectName(QString::fromLatin1(info[i].twin));
        t->setIcon(PictureIcon(QStringLiteral(":/icons/") + pic + QStringLiteral("-disabled.png")));
        t->hide();
        twins_[i] = t;
    }
    layOut();
}

void Toolbar::SetButtonState(bool newState, ToolButton which) {
    // The state kept in EditorState is what decides a change; a repeated call with the same value
    // returns early, so the icons are swapped only once per real change.
    bool& slot = state_.buttonState(which);
    if (slot == newState)
        return;
    QToolButton* b = buttons_[int(which)];
    QToolButton* t = twins_[int(which)];
    // The three-step swap puts the twin's icon on the button and the button's old icon on the
    // twin, so the next change swaps them back.
    temp_->setIcon(b->icon());
    b->setIcon(t->icon());
    t->setIcon(temp_->icon());
    b->setEnabled(newState);
    slot = newState;
}

// The OK and Cancel buttons exist only after this is called; until then cmdOK_ and cmdCancel_ are
// not set here. They are 97×25 pixels at x 520 and y 3 and 27.
void Toolbar::addFinishButtons() {
    auto add = [this](const QString& caption, const char* name, int top) {
        auto* b = new QPushButton(caption, this);
        b->setObjectName(QString::fromLatin1(name));
        b->setGeometry(7800 / kTwipsPerPixel, top / kTwipsPerPixel, 1455 / kTwipsPerPixel,
                       375 / kTwipsPerPixel);
        b->setFocusPolicy(Qt::NoFocus);
        b->hide();
        return b;
    };
    cmdOK_ = add(QStringLiteral("OK"), "cmdOK", 45);
    cmdCancel_ = add(QStringLiteral("Cancel"), "cmdCancel", 405);
}

void Toolbar::layOut() {
    // Lowered first, so the background lies under every button made before or after it.
    background_->lower();
    background_->setGeometry(0, 0, width(), height());
}

void Toolbar::resizeEvent(QResizeEvent*) {
    layOut();
}

bool Toolbar::eventFilter(QObject* watched, QEvent* event) {
    // Only mouse moves are looked at, and every event then continues to the base filter, so clicks
    // and painting are not affected.
    if (event->type() == QEvent::MouseMove) {
        if (watched == background_) {
            hoverBackground();
        } else {
            // Disabled buttons give no instruction.
            for (int i = 0; i < TOOL_BUTTON_COUNT; ++i)
                if (watched == buttons_[i] && buttons_[i]->isEnabled())
                    hoverButton(i);
        }
    }
    return QWidget::eventFilter(watched, event);
}

void Toolbar::hoverButton(int index) {
    const std::string key = buttons()[index].name;
    // LastHover stops the instruction from being rewritten on every move within the same button.
    if (state_.LastHover != key) {
        if (showInstruction)
            showInstruction(QString::fromLatin1(buttons()[index].hoverText));
        state_.LastHover = key;
    }
}

void Toolbar::hoverBackground() {
    // In the listed modes the background leaves the mode's own instruction in place; otherwise the
    // instruction is cleared once, and LastHover becomes "ToolBox" until another button is
    // hovered.
    if (state_.LastHover != "ToolBox" && state_.CurrentMode != Mode::Create &&
        state_.CurrentMode != Mode::Test && state_.CurrentMode != Mode::Edit &&
        state_.CurrentMode != Mode::Wand && state_.CurrentMode != Mode::Scissors &&
        !IsShapeTool(state_.CurrentMode)) {
        if (showInstruction)
            showInstruction(QString());
        state_.LastHover = "ToolBox";
    }
}

}  // namespace hse
