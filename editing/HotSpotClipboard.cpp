/*
 * Builds the clipboard data for copied hotspots, reads pasted data back into hotspots, and places
 * them in a target document. Look sorts incoming data first: our own MIME type wins over text, and
 * text is classed by ExchangeFormatOfText. ContentOf reports that class, and ReadClipboard picks
 * its reader's format from it. HotSpotsMimeData checks the copied set with CheckFitsFile before
 * writing JSON and SVG. PlacePastedHotSpots shifts the pasted block into the target's area, then
 * fixes IDs and names against a copy of the target table that grows with each pasted hotspot.
 */
#include "editing/HotSpotClipboard.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <limits>
#include <string_view>

#include <QByteArray>
#include <QMimeData>
#include <QString>

#include "core/AnsiText.h"
#include "core/EditRules.h"
#include "core/HotSpotValues.h"
#include "core/NumberText.h"
#include "core/PolygonEdit.h"
#include "formats/ExchangeFormat.h"
#include "formats/JsonFormat.h"
#include "formats/SvgFormat.h"

namespace hse {

namespace {

constexpr long long Int16Max = std::numeric_limits<int16_t>::max();

bool ContainsNoCase(std::string_view text, std::string_view word) {
    // Compares characters after tolower, so the match ignores ASCII case only.
    const auto same = [](char a, char b) {
        return std::tolower(static_cast<unsigned char>(a)) ==
               std::tolower(static_cast<unsigned char>(b));
    };
    return std::search(text.begin(), text.end(), word.begin(), word.end(), same) != text.end();
}

// What the data holds, with the text its reader reads.
struct Found {
    ClipboardContent content = ClipboardContent::None;
    std::string text;
};

Found Look(const QMimeData* data) {
    Found found;
    if (!data)
        return found;
    // Our own type is checked before plain text, so data carrying both is read from the JSON under
    // that type.
    if (data->hasFormat(QLatin1String(HOTSPOTS_MIME_TYPE))) {
        found.content = ClipboardContent::HotSpots;
        found.text = data->data(QLatin1String(HOTSPOTS_MIME_TYPE)).toStdString();
        return found;
    }
    if (!data->hasText())
        return found;
    found.text = data->text().toStdString();
    // Text of no recognised format falls to Svg, which has no case below, so the content stays
    // None.
    switch (ExchangeFormatOfText(found.text).value_or(ExchangeFormat::Svg)) {
        case ExchangeFormat::Json:
            found.content = ClipboardContent::Json;
            break;
        case ExchangeFormat::Labelme:
            found.content = ClipboardContent::Labelme;
            break;
        case ExchangeFormat::Html:
            // Markup of any other kind is no hotspot.
            if (ContainsNoCase(found.text, "<area"))
                found.content = ClipboardContent::HtmlAreas;
            break;
        default:
            break;
    }
    return found;
}

// The shift that brings [low, high] within [0, last]; a span longer than that starts at 0.
long long ShiftInto(long long low, long long high, long long last) {
    if (high - low > last || low < 0)
        return -low;
    if (high > last)
        return last - high;
    return 0;
}

bool IdTaken(const HotSpotDocument& table, int id) {
    return std::any_of(table.HotSpots.begin(), table.HotSpots.end(),
                       [id](const HotSpotType& h) { return h.ID == id; });
}

}  // namespace

std::unique_ptr<QMimeData> HotSpotsMimeData(const HotSpotDocument& from,
                                            const std::vector<int>& indices, std::string* refusal) {
    HotSpotDocument copied;
    copied.AreaWidth = from.AreaWidth;
    copied.AreaHeight = from.AreaHeight;
    copied.ImagePath = from.ImagePath;
    copied.HotSpots.reserve(indices.size());
    // at() throws on an index outside the table instead of reading past it.
    for (int i : indices)
        copied.HotSpots.push_back(from.HotSpots.at(std::size_t(i)));
    // The refusal is written only when the caller passed somewhere to put it.
    const hsp::Status status = CheckFitsFile(copied);
    if (!status) {
        if (refusal)
            *refusal = status.message;
        return nullptr;
    }
    auto data = std::make_unique<QMimeData>();
    const QByteArray json = QByteArray::fromStdString(WriteJson(copied));
    data->setData(QLatin1String(HOTSPOTS_MIME_TYPE), json);
    // The same JSON bytes go out as plain text, so pasting that text elsewhere reads as Json.
    data->setText(QString::fromUtf8(json));
    data->setData(QLatin1String(SVG_MIME_TYPE), QByteArray::fromStdString(WriteSvg(copied)));
    return data;
}

ClipboardContent ContentOf(const QMimeData* data) {
    return Look(data).content;
}

ClipboardHotSpots ReadClipboard(const QMimeData* data) {
    ClipboardHotSpots out;
    Found found = Look(data);
    // Json is the format for both our own type and JSON text; only the other kinds change it
    // below.
    ExchangeFormat format = ExchangeFormat::Json;
    switch (found.content) {
        case ClipboardContent::None:
            out.refusal = "it holds no hotspots";
            return out;
        case ClipboardContent::HotSpots:
        case ClipboardContent::Json:
            break;
        case ClipboardContent::Labelme:
            format = ExchangeFormat::Labelme;
            break;
        case ClipboardContent::HtmlAreas:
            format = ExchangeFormat::Html;
            // Elements copied out of a page without their map: read as the map they were
            // in. The map opens on the first line, so the reader's line numbers stay those
            // of the text.
            if (!ContainsNoCase(found.text, "<map"))
                found.text = "<map>" + found.text + "</map>";
            break;
    }
    SimplifiedPolygons simplified;
    const hsp::Status status =
        ReadExchangeFormat(format, found.text, out.content, {.simplified = &simplified});
    if (!status) {
        out.refusal = status.message;
        // Content is cleared so a refusal never hands back a partly read document.
        out.content = {};
        return out;
    }
    if (!simplified.empty()) {
        out.simplification = SimplificationSummary(simplified);
        // Only the first simplified polygon's refusal message is kept.
        out.simplificationRefusal = simplified.front().refusal.message;
    }
    out.read = true;
    return out;
}

std::vector<HotSpotType> PlacePastedHotSpots(const HotSpotDocument& target,
                                             std::vector<HotSpotType> pasted,
                                             std::optional<HSPoint> centre) {
    // Left starts at the largest value and right at the smallest, so left <= right only once some
    // point is seen; a paste with no points is not moved.
    long long left = std::numeric_limits<long long>::max(), top = left;
    long long right = std::numeric_limits<long long>::min(), bottom = right;
    for (const HotSpotType& h : pasted)
        for (int j = 0; j < std::clamp<int>(h.NumPoints, 0, MAX_RECORD_POINTS); ++j) {
            left = std::min<long long>(left, h.Points[std::size_t(j)].X);
            right = std::max<long long>(right, h.Points[std::size_t(j)].X);
            top = std::min<long long>(top, h.Points[std::size_t(j)].Y);
            bottom = std::max<long long>(bottom, h.Points[std::size_t(j)].Y);
        }
    if (left <= right) {
        long long dx = 0, dy = 0;
        if (centre) {
            // The midpoint is floored: left 3, right 8 gives 5.5, so 5, and centre X 100 gives dx
            // 95; left -3, right 0 gives -1.5, so -2.
            dx = centre->X - (long long)std::floor((double(left) + double(right)) / 2);
            dy = centre->Y - (long long)std::floor((double(top) + double(bottom)) / 2);
        }
        // The area holds 0..width-1 and 0..height-1, and a file's points 16 bits.
        const long long lastX = std::clamp<long long>(target.AreaWidth - 1LL, 0, Int16Max);
        const long long lastY = std::clamp<long long>(target.AreaHeight - 1LL, 0, Int16Max);
        dx += ShiftInto(left + dx, right + dx, lastX);
        dy += ShiftInto(top + dy, bottom + dy, lastY);
        for (HotSpotType& h : pasted)
            for (int j = 0; j < std::clamp<int>(h.NumPoints, 0, MAX_RECORD_POINTS); ++j) {
                HSPoint& p = h.Points[std::size_t(j)];
                // Shifting alone cannot fit a block wider than the area; this clamp pulls its
                // remaining points inside.
                p.X = int32_t(std::clamp<long long>(p.X + dx, 0, lastX));
                p.Y = int32_t(std::clamp<long long>(p.Y + dy, 0, lastY));
            }
    }
    // IDs and names are free among the target's entries and the hotspots pasted before.
    HotSpotDocument table = target;
    table.HotSpots.reserve(table.HotSpots.size() + pasted.size());
    for (HotSpotType& h : pasted) {
        if (IdTaken(table, h.ID))
            h.ID = int16_t(std::min<long long>(NextFreeID(table), Int16Max));
        if (!NameClashes(table, Trim(h.Name), -1).empty())
            h.Name = FixedField(CopyName(table, h.Name), NAME_CHARS);
        table.HotSpots.push_back(h);
    }
    return pasted;
}

}  // namespace hse
