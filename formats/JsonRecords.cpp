#include "formats/JsonRecords.h"

#include <rapidjson/reader.h>

#include <cmath>
#include <cstdint>
#include <iterator>
#include <limits>
#include <new>

#include "formats/FormatSupport.h"

namespace hse::formats {

const JsonScalar* FindMember(const JsonMembers& members, std::string_view key) {
    for (const auto& [name, value] : members)
        if (name == key)
            return &value;
    return nullptr;
}

namespace {

// Whether text is UTF-8 as JSON allows it: no overlong forms, surrogates or code points past
// U+10FFFF.
bool ValidUtf8(const char* text, std::size_t size) {
    const auto* p = reinterpret_cast<const unsigned char*>(text);
    const auto* const end = p + size;
    while (p < end) {
        const unsigned c = *p;
        if (c < 0x80) {
            ++p;
            continue;
        }
        int n = 0;
        unsigned lo = 0x80, hi = 0xBF;  // the range of the second byte
        if (c >= 0xC2 && c <= 0xDF) {
            n = 1;
        } else if (c >= 0xE0 && c <= 0xEF) {
            n = 2;
            lo = c == 0xE0 ? 0xA0 : 0x80;
            hi = c == 0xED ? 0x9F : 0xBF;
        } else if (c >= 0xF0 && c <= 0xF4) {
            n = 3;
            lo = c == 0xF0 ? 0x90 : 0x80;
            hi = c == 0xF4 ? 0x8F : 0xBF;
        } else {
            return false;
        }
        if (end - p <= n || p[1] < lo || p[1] > hi)
            return false;
        for (int k = 2; k <= n; ++k)
            if ((p[k] & 0xC0) != 0x80)
                return false;
        p += n + 1;
    }
    return true;
}

// RapidJSON's event interface for ReadJsonRecords. Every handler returns false to stop at a
// shape it does not take.
class RecordsReader {
public:
    using Ch = char;

    RecordsReader(std::string_view listKey, JsonRecords& out) : listKey_(listKey), out_(out) {}

    bool Null() { return scalar(Of(JsonScalar::Type::Null)); }
    bool Bool(bool b) {
        JsonScalar v = Of(JsonScalar::Type::Boolean);
        v.boolean = b;
        return scalar(std::move(v));
    }
    // Most numbers are whole coordinates: those take the short way.
    bool Int(int n) { return state_ == State::Pair ? coordinate(double(n), true) : member(n); }
    bool Uint(unsigned n) {
        return state_ == State::Pair ? coordinate(double(n), true) : member(n);
    }
    bool Int64(int64_t n) {
        return state_ == State::Pair ? coordinate(double(n), true) : member(n);
    }
    bool Uint64(uint64_t n) {
        if (n > uint64_t(std::numeric_limits<long long>::max()))
            return false;
        return state_ == State::Pair ? coordinate(double(n), true) : member((long long)(n));
    }
    // Fractions are read to within a few units in the last place, not exactly, so only a
    // coordinate that rounds to the same pixel either way is taken here: one inside the 16-bit
    // range and not within a millionth of a half. Every other is left to the exact reader.
    bool Double(double d) {
        const double size = std::fabs(d);
        if (state_ != State::Pair || !(size < 32767) ||
            std::fabs(size - std::floor(size) - 0.5) < 1e-6)
            return false;
        return coordinate(d, false);
    }
    bool RawNumber(const char*, rapidjson::SizeType, bool) { return false; }
    bool String(const char* text, rapidjson::SizeType size, bool) {
        if (!ValidUtf8(text, size))
            return false;
        if (state_ == State::Skip)
            return true;
        JsonScalar v = Of(JsonScalar::Type::String);
        v.text.assign(text, size);
        return scalar(std::move(v));
    }

    bool StartObject() {
        switch (state_) {
            case State::Start:
                state_ = State::Root;
                return true;
            case State::List:
                out_.list.emplace_back();
                state_ = State::Record;
                return true;
            case State::Skip:
                return enterSkip();
            case State::Root:
            case State::Record:
                return skipMember();
            default:
                return false;
        }
    }
    bool EndObject(rapidjson::SizeType) {
        switch (state_) {
            case State::Skip:
                return leaveSkip();
            case State::Root:
                state_ = State::Done;
                closedRightAfterList_ = listJustClosed_;
                return true;
            case State::Record:
                state_ = State::List;
                return true;
            default:
                return false;
        }
    }
    bool StartArray() {
        switch (state_) {
            case State::Skip:
                return enterSkip();
            case State::Root:
                if (key_ != listKey_)
                    return skipMember();
                out_.hasList = true;
                state_ = State::List;
                return true;
            case State::Record:
                if (key_ != "points")
                    return skipMember();
                out_.list.back().hasPoints = true;
                state_ = State::Points;
                return true;
            case State::Points:
                pair_ = 0;
                state_ = State::Pair;
                return true;
            default:
                return false;
        }
    }
    bool EndArray(rapidjson::SizeType) {
        switch (state_) {
            case State::Skip:
                return leaveSkip();
            case State::List:
                state_ = State::Root;
                listJustClosed_ = true;
                return true;
            case State::Points:
                // One block for the record, with room for the closing copy of the first point
                // that a format may add; the scratch list keeps its own for the next record.
                out_.list.back().points.reserve(points_.size() + 1);
                out_.list.back().points.assign(points_.begin(), points_.end());
                points_.clear();
                state_ = State::Record;
                return true;
            case State::Pair:
                if (pair_ != 2)
                    return false;
                points_.push_back({x_, y_});
                state_ = State::Points;
                return true;
            default:
                return false;
        }
    }
    bool Key(const char* text, rapidjson::SizeType size, bool) {
        if (!ValidUtf8(text, size))
            return false;
        if (state_ == State::Skip)
            return true;
        listJustClosed_ = false;  // a member of the root follows the list
        const std::string_view k(text, size);
        const JsonMembers& members =
            state_ == State::Root ? out_.members : out_.list.back().members;
        // A member given twice is left to the full reader.
        if (FindMember(members, k) || (state_ == State::Root && k == listKey_ && out_.hasList) ||
            (state_ == State::Record && k == "points" && out_.list.back().hasPoints))
            return false;
        key_.assign(k);
        return true;
    }

    bool done() const { return state_ == State::Done; }
    // Whether the root ended right after the list, with no member after it.
    bool closedRightAfterList() const { return closedRightAfterList_; }

private:
    enum class State { Start, Root, List, Record, Points, Pair, Skip, Done };
    static constexpr int MAX_SKIP_DEPTH = 200;

    static JsonScalar Of(JsonScalar::Type type) {
        JsonScalar v;
        v.type = type;
        return v;
    }
    // A whole number as a member's value.
    [[gnu::noinline]] bool member(long long n) {
        JsonScalar v = Of(JsonScalar::Type::Integer);
        v.integer = n;
        return scalar(std::move(v));
    }
    // A coordinate outside the 16-bit range is left to the full reader, which names it.
    bool coordinate(double v, bool whole) {
        if (pair_ == 2 || !ToPixel(v, pair_++ == 0 ? x_ : y_))
            return false;
        out_.list.back().wholePoints = out_.list.back().wholePoints && whole;
        return true;
    }
    bool scalar(JsonScalar v) {
        if (state_ == State::Skip)
            return true;
        if (state_ == State::Root) {
            if (key_ == listKey_)
                return false;
            out_.members.emplace_back(key_, std::move(v));
            return true;
        }
        if (state_ == State::Record) {
            if (key_ == "points")
                return false;
            out_.list.back().members.emplace_back(key_, std::move(v));
            return true;
        }
        return false;
    }
    // An object or array as a member value: kept as Other, its content skipped.
    bool skipMember() {
        if (state_ == State::Root ? key_ == listKey_ : key_ == "points")
            return false;
        JsonMembers& members = state_ == State::Root ? out_.members : out_.list.back().members;
        members.emplace_back(key_, JsonScalar{});
        skipFrom_ = state_;
        skipDepth_ = 1;
        state_ = State::Skip;
        return true;
    }
    // The reader descends into each nested value, so the depth stays bounded.
    bool enterSkip() { return ++skipDepth_ <= MAX_SKIP_DEPTH; }
    bool leaveSkip() {
        if (--skipDepth_ == 0)
            state_ = skipFrom_;
        return true;
    }

    std::string_view listKey_;
    JsonRecords& out_;
    State state_ = State::Start, skipFrom_ = State::Start;
    int skipDepth_ = 0;
    bool listJustClosed_ = false, closedRightAfterList_ = false;
    std::string key_;
    int pair_ = 0;
    int32_t x_ = 0, y_ = 0;
    std::vector<hsp::Point> points_;  // the record's points so far
};

// Reads JSON text that ends in a NUL byte in place; false when it is not of the records' shape.
bool ReadInPlace(char* text, std::string_view listKey, JsonRecords& out,
                 bool* closedRightAfterList = nullptr) {
    RecordsReader handler(listKey, out);
    rapidjson::InsituStringStream stream(text);
    rapidjson::Reader reader;
    // The handler checks the UTF-8 of every string and key itself. Numbers are read at the
    // reader's normal precision (see Double).
    constexpr unsigned FLAGS = rapidjson::kParseInsituFlag;
    if (reader.Parse<FLAGS>(stream, handler).IsError() || !handler.done())
        return false;
    if (closedRightAfterList)
        *closedRightAfterList = handler.closedRightAfterList();
    return true;
}

// Texts this long are read in two halves at once.
constexpr std::size_t SPLIT_BYTES = 64 * 1024;

// Where a text may be cut between two records of the list, from its middle on: the end of a
// closing brace and the start of the opening brace after it, with only a comma and blanks
// between them. A guess, which the reading of both parts confirms or refutes.
std::optional<std::pair<std::size_t, std::size_t>> Cut(std::string_view text) {
    const auto blank = [](char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; };
    for (std::size_t close = text.find('}', text.size() / 2); close != std::string_view::npos;
         close = text.find('}', close + 1)) {
        std::size_t at = close + 1;
        while (at < text.size() && blank(text[at]))
            ++at;
        if (at == text.size() || text[at] != ',')
            continue;
        ++at;
        while (at < text.size() && blank(text[at]))
            ++at;
        if (at < text.size() && text[at] == '{')
            return std::pair(close + 1, at);
    }
    return std::nullopt;
}

// Reads a long text as two texts, one on another thread: the first part with the list and the
// root closed after the record before the cut, and the rest with a root and list opened before
// the record after it. When the list that the first part's reading closes last is the records'
// list, the cut lies between two of its records, and the parts give the whole's records in
// turn; any other outcome (a cut within a string or within another member, say) gives nothing,
// and the text is read in one.
std::optional<JsonRecords> ReadInHalves(std::string_view text, std::string_view listKey) {
    const auto cut = Cut(text);
    if (!cut)
        return std::nullopt;
    const std::string_view first = text.substr(0, cut->first), rest = text.substr(cut->second);
    // One block for both: "first]}\0{"listKey":[rest\0".
    std::string texts;
    texts.reserve(first.size() + listKey.size() + rest.size() + 10);
    texts.append(first).append("]}", 3);
    const std::size_t second = texts.size();
    texts.append("{\"").append(listKey).append("\":[").append(rest);

    JsonRecords a, b;
    bool firstRead = false, listEndsAtCut = false, secondRead = false;
    // A part that cannot be read for want of memory is read again in one, which will say so.
    formats::RunTogether(
        [&] {
            try {
                firstRead = ReadInPlace(texts.data(), listKey, a, &listEndsAtCut);
            } catch (const std::bad_alloc&) {
            }
        },
        [&] {
            try {
                secondRead = ReadInPlace(texts.data() + second, listKey, b);
            } catch (const std::bad_alloc&) {
            }
        });
    if (!firstRead || !listEndsAtCut || !secondRead)
        return std::nullopt;
    // The root's members before the list, and those after it, each given once.
    for (auto& member : b.members) {
        if (FindMember(a.members, member.first))
            return std::nullopt;
        a.members.push_back(std::move(member));
    }
    a.list.reserve(a.list.size() + b.list.size());
    std::move(b.list.begin(), b.list.end(), std::back_inserter(a.list));
    return a;
}

}  // namespace

std::optional<JsonRecords> ReadJsonRecords(std::string_view text, std::string_view listKey) {
    // RapidJSON's stream ends at a NUL byte, which JSON text never holds.
    if (text.find('\0') != std::string_view::npos)
        return std::nullopt;
    if (text.size() >= SPLIT_BYTES)
        if (auto records = ReadInHalves(text, listKey))
            return records;
    // Read in place, in a copy: the stream ends at the copy's NUL without a check at every
    // character, and strings are handed over where they lie, never copied.
    std::string copy(text);
    JsonRecords records;
    if (!ReadInPlace(copy.data(), listKey, records))
        return std::nullopt;
    return records;
}

}  // namespace hse::formats
