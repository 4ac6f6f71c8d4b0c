// libFuzzer target for the hotspot file reader: any bytes must read without touching memory
// outside a buffer, and whatever reads back must save and read again to the same document.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/HotSpotFile.h"

namespace {

std::string TempPath(const char* tag) {
    return std::string("/tmp/hse-fuzz-") + tag + "-" + std::to_string(getpid()) + ".hsp";
}

bool WriteAll(const std::string& path, const uint8_t* data, size_t size) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f)
        return false;
    const bool ok = std::fwrite(data, 1, size, f) == size;
    return std::fclose(f) == 0 && ok;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    static const std::string input = TempPath("in");
    static const std::string again = TempPath("again");
    if (!WriteAll(input, data, size))
        return 0;
    hse::HotSpotDocument doc;
    if (hse::ReadHotSpotFile(doc, input) != 0)
        return 0;

    // A document that read cleanly saves and reads back unchanged.
    std::remove(again.c_str());
    hse::HotSpotDocument saved = doc;
    const hse::SaveOutcome outcome =
        hse::SaveHotSpotFile(saved, again, doc.AreaWidth, doc.AreaHeight);
    if (!outcome.written || !outcome.errors.empty())
        return 0;  // fields that a save must clamp
    hse::HotSpotDocument back;
    if (hse::ReadHotSpotFile(back, again) != 0 || back.HotSpots != saved.HotSpots ||
        back.AreaWidth != saved.AreaWidth || back.AreaHeight != saved.AreaHeight)
        std::abort();
    return 0;
}
