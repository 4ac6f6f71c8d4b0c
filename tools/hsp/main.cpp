// hsp: the command-line tool over the hotspot library. Each command is one function that
// returns the process's exit status, as grep has them (CommandLine.h): 0 yes, 1 no, 2 trouble.
// Errors go to standard error, prefixed with the program and the file's name. Text taken from
// files is escaped on output (Escaping.h), so a name can never forge a field or a line.
#include <malloc.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include <hsp/hsp.hpp>

#include "CommandLine.h"
#include "Escaping.h"
#include "Files.h"
#include "LineReader.h"
#include "core/Shapes.h"
#include "core/lib/DocumentTable.h"
#include "formats/ExchangeFormat.h"

namespace {

using namespace hse::cli;

// The longest line `hit FILE -` reads; a longer one is reported and skipped.
constexpr std::size_t LONGEST_LINE = 4096;

const char* const USAGE =
    "Usage: hsp [OPTION]... COMMAND [ARG]...\n"
    "Read, check and convert hotspot files (.hsp) and find the hotspot under a pixel.\n"
    "\n"
    "Commands:\n"
    "  info [-p] [--json] FILE              area size, image path and one line per hotspot\n"
    "  validate [--json] FILE...            check that each file reads; exit 1 if one is\n"
    "                                       damaged\n"
    "  hit [-d] [--json] FILE X Y           the hotspot at the pixel X, Y\n"
    "  hit [-d] [--json] FILE -             one answer a line for \"X Y\" lines read from\n"
    "                                       standard input\n"
    "  export FILE --to FORMAT [-o OUT]     write FILE as html, json, svg, page, tiled, coco\n"
    "                                       or labelme\n"
    "  import IN --from FORMAT -o OUT.hsp   read html, json, labelme or tiled\n"
    "         [--simplify]                  and simplify polygons too long for a hotspot\n"
    "  transform FILE [--scale SX[,SY]] [--offset DX,DY] -o OUT.hsp\n"
    "                                       scale and move every hotspot, to fit new artwork\n"
    "  help [COMMAND]                       this help, or one command's\n"
    "\n"
    "A FILE or IN of - is standard input, an OUT of - standard output.\n"
    "\n"
    "Options:\n"
    "  -h, --help            show this help (after a command: its help) and exit\n"
    "  -V, --version         show the version and exit\n"
    "  -p, --points          (info) list each hotspot's points instead of their number\n"
    "  -d, --count-disabled  (hit) let disabled hotspots win, as the editor's Test mode does\n"
    "      --json            (info, validate, hit) JSON instead of tab-separated lines\n"
    "  -t, --to=FORMAT       (export) html, json, svg, page, tiled, coco or\n"
    "                        labelme\n"
    "  -f, --from=FORMAT     (import) html, json, labelme or tiled\n"
    "      --simplify        (import) simplify polygons of more points than a hotspot holds\n"
    "                        to 100, instead of refusing them\n"
    "      --scale=SX[,SY]   (transform) scale the area and the points by SX (and SY)\n"
    "      --offset=DX,DY    (transform) then move the points by DX, DY\n"
    "  -o, --output=FILE     (export, import, transform) the file to write; export writes to\n"
    "                        standard output without it\n"
    "\n"
    "hit prints \"INDEX<TAB>ID<TAB>NAME\" for the hotspot found (INDEX counts from 0 in table\n"
    "order) and \"-1\" for none. In names, tabs, line breaks, backslashes and other control\n"
    "characters are written as \\t, \\n, \\r, \\\\ and \\xHH.\n"
    "\n"
    "Exit status: 0 success (hit: a hotspot at every point), 1 no hotspot at a point (hit) or a\n"
    "damaged file (validate), 2 wrong usage or a file that cannot be read or written.\n"
    "'hsp help COMMAND' shows a command's own help.\n";

// Printed by "hsp help info" and by -h or --help after info, through the usage member of its
// COMMANDS row.
const char* const INFO_USAGE =
    "Usage: hsp info [-p] [--json] FILE\n"
    "Show what a hotspot file holds: the area size, the image path, the number of hotspots,\n"
    "and one tab-separated line per hotspot in table order with its name, ID, priority,\n"
    "enabled (yes or no) and number of points. FILE - is standard input.\n"
    "\n"
    "Options:\n"
    "  -p, --points  list each hotspot's points as x,y pairs instead of their number\n"
    "      --json    one JSON document instead, every hotspot with its points\n"
    "  -h, --help    show this help and exit\n"
    "\n"
    "Exit status: 0 success, 2 wrong usage or a file that cannot be read.\n";

const char* const VALIDATE_USAGE =
    "Usage: hsp validate [--json] FILE...\n"
    "Check that each file reads as a hotspot file: a sound one prints \"FILE: sound, N\n"
    "hotspots\", a damaged one the byte offset and field where reading stopped, on standard\n"
    "error. FILE - is standard input.\n"
    "\n"
    "Options:\n"
    "      --json    one JSON document with an entry per file\n"
    "  -h, --help    show this help and exit\n"
    "\n"
    "Exit status: 0 every file is sound, 1 a file is damaged, 2 wrong usage or a file that\n"
    "cannot be read at all (missing, a folder, no permission).\n";

// The 4096 bytes named here must be changed together with LONGEST_LINE, since this text spells the
// number out rather than taking it from the constant.
const char* const HIT_USAGE =
    "Usage: hsp hit [-d] [--json] FILE X Y\n"
    "  or:  hsp hit [-d] [--json] FILE -\n"
    "Print the hotspot the pixel X, Y falls in as \"INDEX<TAB>ID<TAB>NAME\" (INDEX counts from\n"
    "0 in table order), or \"-1\" for none. X and Y may be negative or decimal (rounded half\n"
    "to even). With - instead of X Y, read lines of \"X Y\" or \"X,Y\" from standard input and\n"
    "answer each as soon as it is read; blank lines are skipped, a malformed line or one longer\n"
    "than 4096 bytes is reported with its number on standard error and the rest is read on.\n"
    "FILE - is standard input (not with -).\n"
    "\n"
    "Options:\n"
    "  -d, --count-disabled  let disabled hotspots win, as the editor's Test mode does\n"
    "      --json            a JSON object instead of the line (one a line for -)\n"
    "  -h, --help            show this help and exit\n"
    "\n"
    "Exit status: 0 a hotspot at the point (for -: at every point), 1 none at the point (at\n"
    "one of them), 2 wrong usage, a file that cannot be read or a malformed line.\n";

const char* const EXPORT_USAGE =
    "Usage: hsp export FILE --to FORMAT [-o OUT]\n"
    "Write the hotspots of FILE as html (a page with an image map), json (our own format),\n"
    "svg (an overlay of the picture's size) or page (a web page that scales the picture and\n"
    "its hotspots with any width, keyboard and screen-reader friendly; hotspots without a\n"
    "name are listed in a warning on standard error), tiled (a Tiled JSON map), coco (COCO\n"
    "annotations of the picture) or labelme (an annotation file that import reads back\n"
    "unchanged). FILE - is standard input; without -o, or with -o -, the text goes to\n"
    "standard output. A FIFO that no program is reading is refused.\n"
    "\n"
    "Options:\n"
    "  -t, --to=FORMAT      html, json, svg, page, tiled, coco or labelme\n"
    "  -o, --output=OUT     the file to write\n"
    "  -h, --help           show this help and exit\n"
    "\n"
    "Exit status: 0 success, 2 wrong usage or a file that cannot be read or written.\n";

// The 64 MiB named here is IMPORT_MOST_BYTES written out by hand, so the two have to change
// together.
const char* const IMPORT_USAGE =
    "Usage: hsp import IN --from FORMAT -o OUT.hsp [--simplify]\n"
    "Read IN as html (the areas of a page's first image map), json (our own format),\n"
    "labelme (polygon and rectangle shapes) or tiled (the polygons and rectangles of a Tiled\n"
    "JSON map; what else it holds is named in warnings on standard error) and write the\n"
    "hotspot file OUT.hsp. IN - is standard input, -o - standard output (not a terminal).\n"
    "Input larger than 64 MiB, and input that is not sound, is refused and nothing is\n"
    "written. A polygon of more points than a hotspot holds (101 with the closing copy of\n"
    "the first) is refused too, unless --simplify brings it down to at most 100 of its\n"
    "points, those that keep its shape best; what was simplified, and how far the outlines\n"
    "moved, goes to standard error.\n"
    "\n"
    "Options:\n"
    "  -f, --from=FORMAT    html, json, labelme or tiled\n"
    "  -o, --output=OUT     the hotspot file to write\n"
    "      --simplify       simplify polygons of more points than a hotspot holds\n"
    "  -h, --help           show this help and exit\n"
    "\n"
    "Exit status: 0 success, 2 wrong usage, refused input or a file that cannot be read or\n"
    "written.\n";

const char* const TRANSFORM_USAGE =
    "Usage: hsp transform FILE [--scale SX[,SY]] [--offset DX,DY] -o OUT.hsp\n"
    "Refit the hotspots of FILE to artwork of another size: scale every point about the\n"
    "picture's top-left corner by SX horizontally and SY vertically (SY is SX when left out),\n"
    "then move it by DX, DY, rounding once (halves away from zero) and keeping it inside the\n"
    "area, and write the hotspot file OUT.hsp. The area scales too, rounded, to 1..32767 a\n"
    "side. Factors are numbers above 0; offsets may be negative or decimal. FILE - is\n"
    "standard input, -o - standard output (not a terminal).\n"
    "\n"
    "Options:\n"
    "      --scale=SX[,SY]   the factors, 1 when left out\n"
    "      --offset=DX,DY    the move, in pixels of the scaled picture, 0,0 when left out\n"
    "  -o, --output=OUT     the hotspot file to write\n"
    "  -h, --help           show this help and exit\n"
    "\n"
    "Exit status: 0 success, 2 wrong usage or a file that cannot be read or written.\n";

const char* const HELP_USAGE =
    "Usage: hsp help [COMMAND]\n"
    "Show the summary of all commands, or the help of COMMAND (info, validate, hit, export,\n"
    "import, transform).\n";

// Prints "hsp: FILE: message" on standard error and returns EXIT_TROUBLE, so a caller can end with
// a single return Failed(...).
int Failed(const std::string& file, const std::string& message) {
    std::cerr << "hsp: " << file << ": " << message << "\n";
    return EXIT_TROUBLE;
}

// Writes text to standard output; a failure to (a full disk, a closed terminal) is trouble.
int Print(const std::string& text) {
    // WriteOutput with "-" keeps writing through partial writes and EINTR, so a problem here is a
    // real failure of standard output, reported under the name "-".
    const std::string problem = WriteOutput("-", text);
    return problem.empty() ? EXIT_OK : Failed("-", problem);
}

// Reads a hotspot file, or standard input for "-".
hsp::Status Read(const std::string& path, hsp::Document& doc) {
    // A named file is left to the library's open. Standard input is read only up to
    // HOTSPOT_FILE_MOST_BYTES with Excess::Ignored, because bytes past the last record are never
    // looked at; anything beyond that stays unread in the pipe.
    if (path != "-")
        return hsp::Document::open(path, doc);
    std::string bytes;
    const std::string problem = ReadStandardInput(HOTSPOT_FILE_MOST_BYTES, Excess::Ignored, bytes);
    if (!problem.empty()) {
        hsp::Status s;
        // A read problem becomes a Status with only error and message set and no field, so
        // Validate counts it as unreadable (status 2) rather than damaged (status 1).
        s.error = 57;  // input/output error
        s.message = problem;
        return s;
    }
    return hsp::Document::fromBytes(bytes, doc);
}

// Reports any failure itself under the path, so on nullopt a caller only has to return
// EXIT_TROUBLE.
std::optional<hsp::Document> Open(const std::string& path) {
    hsp::Document doc;
    const hsp::Status s = Read(path, doc);
    if (!s.ok()) {
        Failed(path, s.message);
        return std::nullopt;
    }
    return doc;
}

// Takes long long, so one overload prints ids, priorities, indexes, line numbers and sizes.
void AppendNumber(std::string& out, long long n) {
    out += std::to_string(n);
}

// Writes points as x,y pairs separated by single spaces, for example (1,2),(3,4) becomes "1,2
// 3,4". Neither a comma nor a space can split the tab-separated row.
void AppendPointList(std::string& out, const std::vector<hsp::Point>& points) {
    for (std::size_t i = 0; i < points.size(); ++i) {
        if (i)
            out += ' ';
        AppendNumber(out, points[i].x);
        out += ',';
        AppendNumber(out, points[i].y);
    }
}

// The whole output is built in memory and sent with one Print, so a failed write turns the result
// into status 2.
int Info(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("info: expected one FILE");
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_TROUBLE;
    std::string out;
    // In JSON every hotspot carries its points, whether or not -p was given.
    if (o.json) {
        out += "{\"file\":";
        // The file name is printed as typed. A byte that is not valid UTF-8 becomes U+FFFD, so the
        // document stays valid JSON.
        AppendJsonString(out, o.operands[0]);
        out += ",\"width\":";
        AppendNumber(out, doc->width());
        out += ",\"height\":";
        AppendNumber(out, doc->height());
        out += ",\"image\":";
        AppendJsonString(out, doc->imagePath());
        out += ",\"hotspots\":[";
        // Puts a comma before every hotspot object except the first.
        bool first = true;
        for (const hsp::Hotspot& h : doc->hotspots()) {
            out += first ? "{\"name\":" : ",{\"name\":";
            first = false;
            AppendJsonString(out, h.name);
            out += ",\"id\":";
            AppendNumber(out, h.id);
            out += ",\"priority\":";
            AppendNumber(out, h.priority);
            out += h.isEnabled() ? ",\"enabled\":true,\"points\":["
                                 : ",\"enabled\":false,\"points\":[";
            for (std::size_t i = 0; i < h.points.size(); ++i) {
                // Each point is a two-element array [x,y], and the arrays are separated by commas.
                out += i ? ",[" : "[";
                AppendNumber(out, h.points[i].x);
                out += ',';
                AppendNumber(out, h.points[i].y);
                out += ']';
            }
            out += "]}";
        }
        out += "]}\n";
        return Print(out);
    }
    // The text form is three "key: value" lines followed by a header row. The header's five
    // columns match the fields appended in the loop below.
    out += "area: " + std::to_string(doc->width()) + " x " + std::to_string(doc->height()) + "\n";
    out += "image: " + Field(doc->imagePath()) + "\n";
    out += "hotspots: " + std::to_string(doc->count()) + "\n";
    out += "name\tid\tpriority\tenabled\tpoints\n";
    for (const hsp::Hotspot& h : doc->hotspots()) {
        // The name goes through AppendField, so a tab or line feed in it cannot add a column or a
        // row.
        AppendField(out, h.name);
        out += '\t' + std::to_string(h.id) + '\t' + std::to_string(h.priority) + '\t' +
               (h.isEnabled() ? "yes" : "no") + '\t';
        // -p replaces the last column, a point count, with the point list.
        if (o.points)
            AppendPointList(out, h.points);
        else
            AppendNumber(out, long(h.points.size()));
        out += '\n';
    }
    return Print(out);
}

int Validate(const Options& o) {
    if (o.operands.empty())
        return Usage("validate: expected at least one FILE");
    // Standard input can be read only once; a second "-" would find it already drained, so it is
    // refused before anything is read.
    if (std::count(o.operands.begin(), o.operands.end(), "-") > 1)
        return Usage("validate: standard input (-) can be read only once");
    // The two flags are kept apart because unreadable outranks damaged in the exit status.
    bool damaged = false, unreadable = false;
    std::string out = o.json ? "{\"files\":[" : "";
    for (std::size_t i = 0; i < o.operands.size(); ++i) {
        const std::string& path = o.operands[i];
        hsp::Document doc;
        const hsp::Status s = Read(path, doc);
        // A damaged file was read and names the field it stopped at; an unreadable one was
        // never read (missing, a folder, no permission, no memory).
        if (!s.ok()) {
            (s.field.empty() ? unreadable : damaged) = true;
            // Every failure goes to standard error in both modes; JSON mode also records it as an
            // entry below.
            Failed(path, s.message);
        }
        if (!o.json) {
            // Only sound files are printed on standard output. Damaged and unreadable ones appear
            // on standard error only. A count of 1 gets the singular "hotspot".
            if (s.ok())
                out += Field(path) + ": sound, " + std::to_string(doc.count()) +
                       (doc.count() == 1 ? " hotspot\n" : " hotspots\n");
            continue;
        }
        // In JSON mode every operand adds exactly one entry, so i > 0 marks every entry that needs
        // a leading comma.
        out += i ? ",{\"file\":" : "{\"file\":";
        AppendJsonString(out, path);
        if (s.ok()) {
            out += ",\"sound\":true,\"count\":";
            AppendNumber(out, doc.count());
        } else {
            out += ",\"sound\":false,\"error\":";
            AppendNumber(out, s.error);
            out += ",\"message\":";
            AppendJsonString(out, s.message);
            // Offset and field are written only when the library named a field, which is what
            // marks a file as damaged rather than unreadable.
            if (!s.field.empty()) {
                out += ",\"offset\":";
                AppendNumber(out, (long long)s.offset);
                out += ",\"field\":";
                AppendJsonString(out, s.field);
            }
        }
        out += '}';
    }
    if (o.json)
        out += "]}\n";
    // A failed write of the report itself takes precedence over what the files showed.
    if (const int status = Print(out); status != EXIT_OK)
        return status;
    // For example, one missing file together with one damaged file gives 2, while damaged files
    // alone give 1.
    return unreadable ? EXIT_TROUBLE : damaged ? EXIT_NO : EXIT_OK;
}

// A coordinate as text: a whole or decimal number, rounded half to even like a click.
bool ParseCoordinate(const std::string& text, int32_t& out) {
    // Refused up front because strtod on "" converts nothing and leaves end pointing at the
    // terminating NUL, which would otherwise pass as 0.
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    // Trailing text such as "12px" is refused by the end check, and "nan" by isnan. strtod also
    // accepts leading blanks, hex forms and "inf", and inf is clamped to INT32_MAX. nearbyint
    // rounds in the default mode, to nearest with halves to even: 2.5 becomes 2 and 3.5 becomes 4.
    if (*end != '\0' || std::isnan(v))
        return false;
    // No hotspot lies beyond 16 bits, so far coordinates only need to stay far.
    out = int32_t(std::clamp(std::nearbyint(v), double(INT32_MIN), double(INT32_MAX)));
    return true;
}

// One answer of hit: a line of text, or a JSON object (with the input line's number when
// there is one).
void AppendAnswer(std::string& out, const hsp::Document& doc, int index, int32_t x, int32_t y,
                  bool json, long line = 0) {
    // A miss prints only "-1". A hit prints index, id and escaped name, with the index used as a
    // position in hotspots(), the table order that hit and hitLinear count in.
    if (!json) {
        if (index < 0) {
            out += "-1\n";
            return;
        }
        const hsp::Hotspot& h = doc.hotspots()[std::size_t(index)];
        AppendNumber(out, index);
        out += '\t';
        AppendNumber(out, h.id);
        out += '\t';
        AppendField(out, h.name);
        out += '\n';
        return;
    }
    out += '{';
    // line is 0 for a single point from the command line, and stream lines count from 1, so the
    // "line" key appears only for answers to standard input.
    if (line > 0) {
        out += "\"line\":";
        AppendNumber(out, line);
        out += ',';
    }
    out += "\"x\":";
    AppendNumber(out, x);
    out += ",\"y\":";
    AppendNumber(out, y);
    out += ",\"index\":";
    AppendNumber(out, index);
    // A miss keeps index -1 and gives null id and name, so every answer object has the same keys.
    if (index < 0) {
        out += ",\"id\":null,\"name\":null}\n";
        return;
    }
    const hsp::Hotspot& h = doc.hotspots()[std::size_t(index)];
    out += ",\"id\":";
    AppendNumber(out, h.id);
    out += ",\"name\":";
    AppendJsonString(out, h.name);
    out += "}\n";
}

// Splits a line of the hit stream into its fields: runs of blanks, tabs, commas and carriage
// returns separate them.
std::vector<std::string> Fields(std::string_view line) {
    // Separators collapse into runs, so "10, 20\r" gives "10" and "20", and "1,,2" gives two
    // fields. An empty field never appears, so "10," yields one field and is reported as
    // malformed.
    std::vector<std::string> fields;
    std::size_t i = 0;
    const auto separator = [](char c) { return c == ' ' || c == '\t' || c == ',' || c == '\r'; };
    while (i < line.size()) {
        while (i < line.size() && separator(line[i]))
            ++i;
        const std::size_t start = i;
        while (i < line.size() && !separator(line[i]))
            ++i;
        // Keeps only non-empty runs, so separators at the end of a line add no field.
        if (i > start)
            fields.emplace_back(line.substr(start, i - start));
    }
    return fields;
}

// Answers the "X Y" lines of standard input, one answer a line, through the index.
int HitStream(const hsp::Document& doc, hsp::Disabled disabled, bool json) {
    // Answers collect in pending until flush. Once a write fails, writeProblem is set and later
    // flushes do nothing, so later answers are dropped and the loop stops.
    std::string pending;
    std::string writeProblem;
    // flush also runs as the LineReader's waiting callback, before any read that may block.
    const auto flush = [&] {
        if (pending.empty() || !writeProblem.empty())
            return;
        writeProblem = WriteOutput("-", pending);
        pending.clear();
    };
    // A reader waiting for more input first sends the answers it has, so that a program
    // talking to us line by line gets each answer at once, and a long stream still goes out
    // in large writes.
    LineReader reader(STDIN_FILENO, LONGEST_LINE, flush);
    // malformed covers bad lines, too-long lines, NUL bytes and read failures. It makes the status
    // 2 even when every other point was a hit.
    bool malformed = false, missed = false;
    // Answers already collected are flushed before the message goes to standard error, so on a
    // shared terminal the message follows the answers to earlier lines. In JSON mode the error
    // also goes into the answer stream as an object with the line number.
    const auto report = [&](const std::string& problem) {
        malformed = true;
        flush();
        Failed("-", "line " + std::to_string(reader.number()) + ": " + problem);
        if (json) {
            pending += "{\"line\":";
            AppendNumber(pending, reader.number());
            pending += ",\"error\":";
            AppendJsonString(pending, problem);
            pending += "}\n";
        }
    };
    // Runs until End, a read failure, a NUL byte, or the first failed write.
    for (bool more = true; more && writeProblem.empty();) {
        switch (reader.next()) {
            case LineReader::Outcome::End:
                more = false;
                break;
            case LineReader::Outcome::Failed:
                // Flushes the answers collected so far before the read error is reported.
                flush();
                Failed("-", std::strerror(reader.error()));
                malformed = true;
                more = false;
                break;
            case LineReader::Outcome::Binary:
                report("holds a NUL byte: standard input is not lines of text; reading stops");
                more = false;
                break;
            case LineReader::Outcome::TooLong:
                // Reading goes on after a too-long line: the reader skips the rest of it, and
                // later lines are answered as usual.
                report("longer than the " + std::to_string(LONGEST_LINE) +
                       " bytes a line may hold");
                break;
            case LineReader::Outcome::Line: {
                std::string_view line = reader.line();
                const auto fields = Fields(line);
                // A line of only blanks, tabs and carriage returns is skipped. A line of only
                // commas, such as ",,", also has no fields but is not blank, so it is reported as
                // malformed.
                if (fields.empty() && line.find_first_not_of(" \t\r") == std::string_view::npos)
                    break;  // a blank line
                int32_t x = 0, y = 0;
                if (fields.size() != 2 || !ParseCoordinate(fields[0], x) ||
                    !ParseCoordinate(fields[1], y)) {
                    // Drops one trailing carriage return, only for the echo in the message, so "a
                    // b\r" is shown as "a b" and not "a b\r".
                    if (!line.empty() && line.back() == '\r')
                        line.remove_suffix(1);  // the line ending of a CRLF file
                    report("expected \"X Y\", got \"" + Field(line) + "\"");
                    break;
                }
                // The stream uses doc.hit; a single point from the command line uses hitLinear
                // instead.
                const int index = doc.hit(x, y, disabled);
                missed = missed || index < 0;
                AppendAnswer(pending, doc, index, x, y, json, reader.number());
                // When input arrives without pauses, answers go out in writes of about 64 KiB
                // rather than one write per line.
                if (pending.size() >= 64 * 1024)
                    flush();
                break;
            }
        }
    }
    // Sends the answers to the last lines; a failure here is still caught by the check below.
    flush();
    if (!writeProblem.empty())
        return Failed("-", writeProblem);
    // A write failure comes first, then malformed input (2), then any miss (1); otherwise the
    // status is 0.
    return malformed ? EXIT_TROUBLE : missed ? EXIT_NO : EXIT_OK;
}

int Hit(const Options& o) {
    // Stream mode needs exactly two operands with the second "-". "hit f.hsp 10 -" has three
    // operands, so "-" is parsed as Y, strtod converts nothing, and it fails as a usage error.
    const bool stream = o.operands.size() == 2 && o.operands[1] == "-";
    if (!stream && o.operands.size() != 3)
        return Usage("hit: expected FILE X Y, or FILE - to read coordinates from standard input");
    // FILE "-" would use up standard input before any coordinate line could be read.
    if (stream && o.operands[0] == "-")
        return Usage("hit: FILE and the coordinates cannot both come from standard input");
    int32_t x = 0, y = 0;
    // Coordinates are checked before the file is opened, so a bad number is reported as wrong
    // usage without any read.
    if (!stream) {
        if (!ParseCoordinate(o.operands[1], x) || !ParseCoordinate(o.operands[2], y))
            return Usage("hit: X and Y must be numbers, not '" + o.operands[1] + "' '" +
                         o.operands[2] + "'");
    }
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_TROUBLE;
    // -d selects Disabled::Counted; otherwise disabled hotspots are passed over.
    const hsp::Disabled disabled =
        o.countDisabled ? hsp::Disabled::Counted : hsp::Disabled::Ignored;
    if (stream)
        return HitStream(*doc, disabled, o.json);
    // One point: the rule over every hotspot answers sooner than building the index would.
    const int index = doc->hitLinear(x, y, disabled);
    std::string out;
    AppendAnswer(out, *doc, index, x, y, o.json);
    if (const int status = Print(out); status != EXIT_OK)
        return status;
    // A single point gives 0 for a hotspot and 1 for none.
    return index >= 0 ? EXIT_OK : EXIT_NO;
}

// The formats export writes, as its messages name them.
const std::string WRITTEN = "html, json, svg, page, tiled, coco or labelme";
// The formats import reads.
const std::string READ = "html, json, labelme or tiled";

// Returns nullopt both when the option is absent and when the name is unknown or not allowed here.
// Callers test the option first so that they can tell these cases apart.
std::optional<hse::ExchangeFormat> FormatOption(const std::optional<std::string>& name,
                                                bool (*allowed)(hse::ExchangeFormat)) {
    if (!name)
        return std::nullopt;
    const auto f = hse::ExchangeFormatNamed(*name);
    return f && allowed(*f) ? f : std::nullopt;
}

int Export(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("export: expected one FILE");
    if (!o.to)
        return Usage("export: --to FORMAT is required (" + WRITTEN + ")");
    // hse::CanWrite decides which named formats export accepts; a format import can read but
    // export cannot write is refused here.
    const auto format = FormatOption(o.to, hse::CanWrite);
    if (!format)
        return Usage("export: cannot write '" + *o.to + "'; FORMAT is " + WRITTEN);
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_TROUBLE;
    // The exchange writers take the library's table form, obtained here from the opened document.
    const hse::HotSpotDocument& table = hsp::DocumentTable::of(*doc);
    const std::string text = hse::WriteExchangeFormat(*format, table);
    // Without -o the text goes to standard output, the same as "-o -".
    const std::string out = o.output.value_or("-");
    // The whole text is built before anything is written. A FIFO with no reader is refused at once
    // by WriteOutput instead of hanging.
    const std::string problem = WriteOutput(out, text);
    if (!problem.empty())
        return Failed(out, problem);
    // Written as it is; what its readers should know is a warning, not a failure.
    for (const std::string& line : hse::ExportWarnings(*format, table))
        std::cerr << "hsp: " << o.operands[0] << ": warning: " << line << "\n";
    return EXIT_OK;
}

// Unlike export, the output is required here and may not be a terminal.
int Import(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("import: expected one input file IN");
    if (!o.from)
        return Usage("import: --from FORMAT is required (" + READ + ")");
    const auto format = FormatOption(o.from, hse::CanRead);
    if (!format)
        return Usage("import: cannot read '" + *o.from + "'; FORMAT is " + READ);
    // An empty -o is refused as wrong usage rather than passed to save.
    if (!o.output || o.output->empty())
        return Usage("import: -o FILE.hsp is required");
    const bool toStandardOutput = *o.output == "-";
    // Checked before any input is read, so a refused output costs no reading.
    if (toStandardOutput && ::isatty(STDOUT_FILENO))
        return Usage(
            "import: -o - would write a hotspot file to the terminal; redirect standard output");
    const std::string& in = o.operands[0];
    std::string text;
    // Standard input is read up to one byte past the limit so that excess can be told apart. A
    // named file must be a regular file, and its size is checked before reading. Exactly 64 MiB is
    // accepted; one byte more is refused.
    const std::string problem = in == "-"
                                    ? ReadStandardInput(IMPORT_MOST_BYTES, Excess::Refused, text)
                                    : ReadRegularFile(in, IMPORT_MOST_BYTES, text);
    if (!problem.empty())
        return Failed(in, problem);
    hse::HotSpotDocument table;
    hse::SimplifiedPolygons simplified;
    std::vector<std::string> skipped;
    // The simplified list is passed only with --simplify; otherwise a null pointer goes in its
    // place. Warnings are gathered for printing after a successful read.
    const hsp::Status read = hse::ReadExchangeFormat(
        *format, text, table,
        {.simplified = o.simplify ? &simplified : nullptr, .warnings = &skipped});
    // On a failed read the function returns before anything is written.
    if (!read.ok())
        return Failed(in, read.message);
    // What the file held that a hotspot file cannot is named; the rest is imported.
    for (const std::string& line : skipped)
        std::cerr << "hsp: " << in << ": warning: " << line << "\n";
    const hsp::Document doc = hsp::DocumentTable::make(std::move(table));
    // Standard output gets the bytes from toBytes; a named file is written by save.
    if (toStandardOutput) {
        std::string bytes;
        if (const hsp::Status s = doc.toBytes(bytes); !s.ok())
            return Failed("-", s.message);
        if (const int status = Print(bytes); status != EXIT_OK)
            return status;
    } else if (const hsp::Status saved = doc.save(*o.output); !saved.ok()) {
        return Failed(*o.output, saved.message);
    }
    // The simplification summary is printed only after the output was written.
    if (!simplified.empty())
        std::cerr << "hsp: " << in << ": simplified " << hse::SimplificationSummary(simplified)
                  << "\n";
    return EXIT_OK;
}

// One or two numbers separated by a comma ("2", "1.5,-3"); nothing for anything else.
std::optional<std::vector<double>> Numbers(const std::string& text) {
    std::vector<double> numbers;
    std::size_t start = 0;
    for (;;) {
        const std::size_t comma = text.find(',', start);
        const std::string part =
            text.substr(start, comma == std::string::npos ? comma : comma - start);
        char* end = nullptr;
        const double v = part.empty() ? NAN : std::strtod(part.c_str(), &end);
        if (part.empty() || *end != '\0' || !std::isfinite(v) || numbers.size() == 2)
            return std::nullopt;
        numbers.push_back(v);
        if (comma == std::string::npos)
            return numbers;
        start = comma + 1;
    }
}

int Transform(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("transform: expected one FILE");
    // At least one of --scale and --offset must be given; a transform that does nothing is
    // refused.
    if (!o.scale && !o.offset)
        return Usage("transform: --scale SX[,SY] or --offset DX,DY is required");
    double sx = 1, sy = 1, dx = 0, dy = 0;
    if (o.scale) {
        const auto factors = Numbers(*o.scale);
        // back() is SY, which equals SX when only one factor was given: "2" gives sx = sy = 2.
        // "2,0" is refused because a factor must be above 0.
        if (!factors || (*factors)[0] <= 0 || factors->back() <= 0)
            return Usage("transform: --scale takes SX or SX,SY, numbers above 0, not '" + *o.scale +
                         "'");
        sx = (*factors)[0];
        sy = factors->back();
    }
    if (o.offset) {
        const auto move = Numbers(*o.offset);
        // An offset needs exactly two numbers, so "5" is refused even though Numbers accepts it.
        if (!move || move->size() != 2)
            return Usage("transform: --offset takes DX,DY, two numbers, not '" + *o.offset + "'");
        dx = (*move)[0];
        dy = (*move)[1];
    }
    if (!o.output || o.output->empty())
        return Usage("transform: -o FILE.hsp is required");
    const bool toStandardOutput = *o.output == "-";
    if (toStandardOutput && ::isatty(STDOUT_FILENO))
        return Usage(
            "transform: -o - would write a hotspot file to the terminal; redirect standard "
            "output");
    // The file is opened only after every option has passed, so a usage error never reads input.
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_TROUBLE;
    // The editor's own rule, point by point.
    const int width = hse::ScaledSide(doc->width(), sx);
    const int height = hse::ScaledSide(doc->height(), sy);
    // The points are transformed against the already scaled width and height, and they change in a
    // copy, leaving the opened document as it was.
    std::vector<hsp::Hotspot> hotspots = doc->hotspots();
    for (hsp::Hotspot& h : hotspots)
        for (hsp::Point& p : h.points) {
            const hse::HSPoint q = hse::TransformPoint({p.x, p.y}, sx, sy, dx, dy, width, height);
            p = {q.X, q.Y};
        }
    hsp::Document out;
    // create checks the new table and may refuse it. That refusal is reported under the input
    // file's name.
    if (const hsp::Status s = hsp::Document::create(width, height, doc->imagePath(), hotspots,
                                                    hsp::Order::AsGiven, out);
        !s.ok())
        return Failed(o.operands[0], s.message);
    if (toStandardOutput) {
        std::string bytes;
        if (const hsp::Status s = out.toBytes(bytes); !s.ok())
            return Failed("-", s.message);
        return Print(bytes);
    }
    const hsp::Status saved = out.save(*o.output);
    return saved.ok() ? EXIT_OK : Failed(*o.output, saved.message);
}

// One row per command: its name, the option letters passed to ParseOptions, the function that runs
// it and its help text.
struct Command {
    const char* name;
    const char* options;  // the letters of the options it takes (CommandLine.h)
    int (*run)(const Options&);
    const char* usage;
};

// Adding a command takes a row here and a usage text. The command lists in USAGE and HELP_USAGE
// are written out separately.
const Command COMMANDS[] = {
    {"info", "pj", Info, INFO_USAGE},        {"validate", "j", Validate, VALIDATE_USAGE},
    {"hit", "dj", Hit, HIT_USAGE},           {"export", "to", Export, EXPORT_USAGE},
    {"import", "fos", Import, IMPORT_USAGE}, {"transform", "SMo", Transform, TRANSFORM_USAGE}};

// A linear search of the table; it returns nullptr for an unknown name, which callers report as
// wrong usage.
const Command* FindCommand(const std::string& name) {
    for (const Command& c : COMMANDS)
        if (name == c.name)
            return &c;
    return nullptr;
}

// Whether args ask for help before any "--": help wins over every other option and operand.
bool AsksForHelp(const std::vector<std::string>& args) {
    for (const std::string& a : args) {
        // "--" ends the options, so a "-h" after it is an operand, for example a file named -h.
        if (a == "--")
            return false;
        if (a == "-h" || a == "--help")
            return true;
    }
    return false;
}

// hsp help [COMMAND]
int Help(const std::vector<std::string>& args) {
    // A bare "help" shows the summary. "help -h" shows the help of the help command itself.
    if (args.empty()) {
        std::cout << USAGE;
        return EXIT_OK;
    }
    if (AsksForHelp(args)) {
        std::cout << HELP_USAGE;
        return EXIT_OK;
    }
    if (args.size() > 1)
        return Usage("help: expected at most one COMMAND");
    const Command* c = FindCommand(args[0]);
    if (!c)
        return Usage("help: unknown command '" + args[0] + "'");
    std::cout << c->usage;
    return EXIT_OK;
}

// Program options such as -V may come only before the command, and command options only after it.
int Run(int argc, char** argv) {
    int first = 1;
    // The program's own options come before the command; its options follow it.
    for (; first < argc; ++first) {
        const std::string a = argv[first];
        // The first argument that is "-" alone or does not start with a dash is the command, so a
        // lone "-" becomes an unknown command.
        if (a.size() < 2 || a[0] != '-')
            break;
        if (a == "-h" || a == "--help") {
            std::cout << USAGE;
            return EXIT_OK;
        }
        if (a == "-V" || a == "--version") {
            std::cout << "hsp " << hsp::version() << "\n";
            return EXIT_OK;
        }
        // After "--" the next argument is the command even if it starts with a dash.
        if (a == "--") {
            ++first;
            break;
        }
        // Before the command only -h, --help, -V and --version are known.
        return Usage("unknown option '" + a + "'");
    }
    if (first >= argc)
        return Usage("no command given");
    const std::string command = argv[first];
    const std::vector<std::string> args(argv + first + 1, argv + argc);
    if (command == "help")
        return Help(args);
    const Command* c = FindCommand(command);
    if (!c)
        return Usage("unknown command '" + command + "'");
    // Help is checked before ParseOptions, so "-h" beside an invalid option still prints the
    // command's help.
    if (AsksForHelp(args)) {
        std::cout << c->usage;
        return EXIT_OK;
    }
    const auto options = ParseOptions(args, c->options, command);
    // A failed parse ends with status 2.
    if (!options)
        return EXIT_TROUBLE;
    if (options->help) {
        std::cout << c->usage;
        return EXIT_OK;
    }
    return c->run(*options);
}

}  // namespace

int main(int argc, char** argv) {
    // A run is short: memory comes from one heap that freed blocks are taken from again,
    // rather than from a fresh mapping for every large block, each page of which the kernel
    // clears on first use.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    // iostreams no longer keep in step with C stdio. cout output is flushed explicitly below
    // before the status is returned.
    std::ios::sync_with_stdio(false);
    try {
        const int status = Run(argc, argv);
        std::cout.flush();
        return status;
    } catch (const std::bad_alloc&) {
        std::cerr << "hsp: out of memory (error 7)\n";
        return EXIT_TROUBLE;
    }
}
