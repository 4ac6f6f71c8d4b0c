#pragma once

#include <optional>

#include <QList>
#include <QString>

#include "platform/FileDialogs.h"

namespace hse {

// File dialogs for tests: records each request and answers from a queue (nullopt cancels).
// With the queue empty the dialog is cancelled and counted as unexpected. The type chosen
// comes from the types queue, one for each dialog while it holds any; otherwise it is the
// filter's first, where a real dialog starts.
class ScriptedFileDialogs : public FileDialogs {
public:
    struct Request {
        bool save;
        QString fileName;
        QString filter;
        QString caption;
    };

    std::optional<FileChoice> openChoosingType(const QString& fileName, const QString& filter,
                                               const QString& caption = QString()) override {
        return answer({false, fileName, filter, caption});
    }
    std::optional<FileChoice> saveChoosingType(const QString& fileName, const QString& filter,
                                               const QString& caption = QString()) override {
        return answer({true, fileName, filter, caption});
    }

    QList<std::optional<QString>> answers;
    QList<QString> types;
    QList<Request> requests;
    int unexpected = 0;

private:
    std::optional<FileChoice> answer(const Request& r) {
        requests.append(r);
        const QString type = types.isEmpty() ? FilterTypes(r.filter).value(0) : types.takeFirst();
        if (answers.isEmpty()) {
            ++unexpected;
            return std::nullopt;
        }
        const std::optional<QString> path = answers.takeFirst();
        if (!path)
            return std::nullopt;
        return FileChoice{*path, type};
    }
};

}  // namespace hse
