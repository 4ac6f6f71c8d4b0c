#pragma once

namespace hse {

// The help engine: opens the editor's help file at a topic, at its contents, or closes what
// it opened.
class HelpEngine {
public:
    virtual ~HelpEngine() = default;
    virtual void context(int topic) = 0;
    virtual void contents() = 0;
    virtual void quit() = 0;
};

}  // namespace hse
