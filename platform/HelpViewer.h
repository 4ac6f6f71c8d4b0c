#pragma once

#include <QPointer>
#include <QString>

#include "platform/HelpEngine.h"

class QWidget;

namespace hse {

// The help engine of the editor: a help window of its own (not modal) that shows one topic of
// the help file "QVHSE400.HLP" at a time, with links between topics.
class HelpViewer : public HelpEngine {
public:
    explicit HelpViewer(QString helpFilePath);
    ~HelpViewer() override;
    void context(int topic) override;
    void contents() override;
    void quit() override;

    // The window while it is open, for tests.
    QWidget* window() const;

private:
    QString helpFilePath_;
    QPointer<QWidget> window_;
};

}  // namespace hse
