// The module that holds everything of OpenCV: the editor loads it when an outline tool is
// first used, so that starting the editor never loads OpenCV and the libraries it brings.
#include "outline/Outline.h"

extern "C" __attribute__((visibility("default"))) const hse::outline::Engine* hseOutlineEngine(
    int version) {
    return version == hse::outline::ENGINE_VERSION ? &hse::outline::BuiltInEngine() : nullptr;
}
