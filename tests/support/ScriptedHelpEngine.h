#pragma once

#include <QList>

#include "platform/HelpEngine.h"

namespace hse {

// Help engine for tests: records the requests. A contents request is recorded as topic 0.
class ScriptedHelpEngine : public HelpEngine {
public:
    void context(int topic) override { topics.append(topic); }
    void contents() override { topics.append(0); }
    void quit() override { ++quits; }

    QList<int> topics;
    int quits = 0;
};

}  // namespace hse
