#pragma once

#include <QList>
#include <QString>

#include "platform/MessageBoxes.h"

namespace hse {

// Message boxes for tests: records every prompt and answers from a queue. With the queue
// empty it answers OK, No or Cancel (the safest answer of the button set) and counts the
// prompt as unexpected.
class ScriptedMessageBoxes : public MessageBoxes {
public:
    struct Prompt {
        QString text;
        MsgButtons buttons;
        MsgIcon icon;
        QString title;  // as the user sees it: the application's title when none was given
    };

    explicit ScriptedMessageBoxes(QString appTitle = QStringLiteral("Quorvel Hotspot Editor"))
        : appTitle_(std::move(appTitle)) {}

    MsgResult show(const QString& text, MsgButtons buttons, MsgIcon icon,
                   const QString& title = QString()) override {
        prompts.append({text, buttons, icon, title.isEmpty() ? appTitle_ : title});
        if (!answers.isEmpty())
            return answers.takeFirst();
        ++unexpected;
        return buttons == MsgButtons::OK      ? MsgResult::OK
               : buttons == MsgButtons::YesNo ? MsgResult::No
                                              : MsgResult::Cancel;
    }

    QStringList texts() const {
        QStringList out;
        for (const Prompt& p : prompts)
            out << p.text;
        return out;
    }

    QList<MsgResult> answers;
    QList<Prompt> prompts;
    int unexpected = 0;

private:
    QString appTitle_;
};

}  // namespace hse
