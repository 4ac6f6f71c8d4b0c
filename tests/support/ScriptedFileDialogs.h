#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/FileDialogs.h"

namespace hse {

// File dialogs for tests: records each request and answers from a queue (nullopt cancels).
// With the queue empty the dialog is cancelled and counted as unexpected.
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Request {
        bool save;
        QString fileName;
        QString filter;
        QString caption;
    };

    std::optional<QString> open(const QString& fileName, const QString& filter,
                                const QString& caption = QString()) override {
        return answer({false, fileName, filter, caption});
    }
    std::optional<QString> save(const QString& fileName, const QString& filter,
                                const QString& caption = QString()) override {
        return answer({true, fileName, filter, caption});
    }

    QList<std::optional<QString>> answers;
    QList<Request> requests;
    int unexpected = 0;

private:
    std::optional<QString> answer(const Request& r) {
        requests.append(r);
        if (answers.isEmpty()) {
            ++unexpected;
            return std::nullopt;
        }
        return answers.takeFirst();
    }
};

}  // namespace hse
