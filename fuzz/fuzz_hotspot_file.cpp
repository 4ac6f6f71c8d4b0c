// libFuzzer target for the hotspot file reader: any bytes must read without touching memory
// outside a buffer, whatever reads back must save the same bytes it was read from, and read
// again to the same document.
#include <unistd.h>

#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <string>

#include "core/FileSystem.h"
#include "core/HotSpotFile.h"

namespace {

// Saves without flushing to the disk: the target checks bytes, not durability, and a flush
// a run would cost most of its time.
class UnflushedFiles : public hse::FileSystem {
public:
    int sync(int) override { return 0; }
    int syncFolder(const std::string&) override { return 0; }
};

// The bytes of the file that a reader uses: the header and the records the count announces.
std::size_t UsedBytes(const hse::HotSpotDocument& doc) {
    std::size_t used = 271;
    for (const hse::HotSpotType& h : doc.HotSpots)
        used += 40 + 4 * static_cast<std::size_t>(h.NumPoints);
    return used;
}

std::string ReadAll(const std::string& path) {
    std::string out;
    if (FILE* f = std::fopen(path.c_str(), "rb")) {
        char buffer[65536];
        std::size_t n = 0;
        while ((n = std::fread(buffer, 1, sizeof buffer, f)) > 0)
            out.append(buffer, n);
        std::fclose(f);
    }
    return out;
}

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
    static UnflushedFiles files;
    std::remove(again.c_str());
    hse::HotSpotDocument saved = doc;
    const hse::SaveOutcome outcome =
        hse::SaveHotSpotFile(saved, again, doc.AreaWidth, doc.AreaHeight, files);
    if (!outcome.written || !outcome.errors.empty())
        return 0;  // fields that a save must clamp
    // The save gives back the bytes read, but for the signature, which it writes as its own,
    // and the reserved word, which it writes as 0.
    std::string expected(reinterpret_cast<const char*>(data), UsedBytes(doc));
    expected.replace(0, 7, "IQVH001");
    expected[9] = expected[10] = '\0';
    if (ReadAll(again) != expected)
        std::abort();
    hse::HotSpotDocument back;
    if (hse::ReadHotSpotFile(back, again) != 0 || back.HotSpots != saved.HotSpots ||
        back.AreaWidth != saved.AreaWidth || back.AreaHeight != saved.AreaHeight)
        std::abort();
    return 0;
}
