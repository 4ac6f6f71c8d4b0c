#pragma once

#include <array>
#include <functional>

#include <QString>
#include <QWidget>

#include "shell/EditorState.h"

class QPushButton;
class QToolButton;

namespace hse {

class QVImage;

// picToolBox: the top strip with the picture buttons. A button never just greys out:
// its hidden twin holds its other picture (enabled or disabled look), and a change of state
// exchanges the two pictures through cmdxTemp. ButtonState remembers each button's state, so
// asking for the state a button already has changes nothing.
class Toolbar : public QWidget {
    Q_OBJECT
public:
    struct ButtonInfo {
        const char* name;        // cmdOpenFile
        const char* twin;        // cmdxopen
        const char* picture;     // open: :/icons/open.png and :/icons/open-disabled.png
        const char* accessible;  // Open File
        const char* hoverText;   // Open a hotspot file.
        int x;                   // in twips
    };
    static const std::array<ButtonInfo, TOOL_BUTTON_COUNT>& buttons();

    Toolbar(EditorState& state, QWidget* parent = nullptr);

    void SetButtonState(bool newState, ToolButton button);
    QToolButton* button(ToolButton b) const { return buttons_[int(b)]; }
    QToolButton* twin(ToolButton b) const { return twins_[int(b)]; }
    QVImage* background() const { return background_; }

    // Puts the background behind the buttons and over the whole strip.
    void layOut();

    // cmdOK and cmdCancel at the strip's right end, hidden until a mode shows them; they lie
    // over everything made before them.
    void addFinishButtons();
    QPushButton* okButton() const { return cmdOK_; }
    QPushButton* cancelButton() const { return cmdCancel_; }

    // Shows an instruction text; set by the owner.
    std::function<void(const QString&)> showInstruction;

signals:
    void clicked(ToolButton button);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;

private:
    void hoverButton(int index);
    void hoverBackground();

    EditorState& state_;
    std::array<QToolButton*, TOOL_BUTTON_COUNT> buttons_{};
    std::array<QToolButton*, TOOL_BUTTON_COUNT> twins_{};
    QToolButton* temp_ = nullptr;
    QVImage* background_ = nullptr;
    QPushButton* cmdOK_ = nullptr;
    QPushButton* cmdCancel_ = nullptr;
};

}  // namespace hse
