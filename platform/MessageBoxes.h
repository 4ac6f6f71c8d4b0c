#pragma once

#include <QString>

namespace hse {

enum class MsgButtons { OK, YesNo, YesNoCancel };
enum class MsgIcon { None, Question, Exclamation };
enum class MsgResult { OK, Yes, No, Cancel };

// Modal message boxes. An empty title means the application's title.
class MessageBoxes {
public:
    virtual ~MessageBoxes() = default;
    virtual MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                           const QString& title = QString()) = 0;
};

}  // namespace hse
