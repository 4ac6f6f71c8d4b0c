// hsp: the command-line tool over the hotspot library. Each subcommand is one function that
// returns the process's exit status: 0 success, 1 a failure of the files or the answer, 2
// wrong usage. Errors go to standard error, prefixed with the program and the file's name.
#include <getopt.h>
#include <malloc.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <climits>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <fstream>
#include <iostream>
#include <iterator>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include <hsp/hsp.hpp>

#include "formats/ExchangeFormat.h"

namespace {

constexpr int EXIT_OK = 0;
constexpr int EXIT_FAILED = 1;
constexpr int EXIT_USAGE = 2;

const char* const USAGE =
    "Usage: hsp [OPTION]... COMMAND [ARG]...\n"
    "Read, check and convert hotspot files (.hsp) and find the hotspot under a pixel.\n"
    "\n"
    "Commands:\n"
    "  info [-p] FILE                       area size, image path and one line per hotspot\n"
    "  validate FILE...                     check that each file reads; exit 1 if one does not\n"
    "  hit [-d] FILE X Y                    the hotspot at the pixel X, Y\n"
    "  hit [-d] FILE -                      one answer a line for \"X Y\" lines read from\n"
    "                                       standard input\n"
    "  export FILE --to FORMAT [-o OUT]     write FILE as html, json or svg\n"
    "  import IN --from FORMAT -o OUT.hsp   read html, json or labelme (IN may be -)\n"
    "\n"
    "Options:\n"
    "  -h, --help            show this help and exit\n"
    "  -V, --version         show the version and exit\n"
    "  -p, --points          (info) list each hotspot's points instead of their number\n"
    "  -d, --count-disabled  (hit) let disabled hotspots win, as the editor's Test mode does\n"
    "  -t, --to=FORMAT       (export) html, json or svg\n"
    "  -f, --from=FORMAT     (import) html, json or labelme\n"
    "  -o, --output=FILE     (export, import) the file to write; export writes to standard\n"
    "                        output without it or with -\n"
    "\n"
    "hit prints \"INDEX<TAB>ID<TAB>NAME\" for the hotspot found (INDEX counts from 0 in table\n"
    "order) and \"-1\" for none; with X Y it exits 1 when no hotspot is there.\n"
    "\n"
    "Exit status: 0 success, 1 a damaged or unreadable file or no hotspot found, 2 wrong usage.\n";

int Usage(const std::string& problem) {
    std::cerr << "hsp: " << problem << "\nTry 'hsp --help' for more information.\n";
    return EXIT_USAGE;
}

int Failed(const std::string& file, const std::string& message) {
    std::cerr << "hsp: " << file << ": " << message << "\n";
    return EXIT_FAILED;
}

// The options every subcommand shares; each subcommand refuses the ones it does not take.
struct Options {
    bool points = false;
    bool countDisabled = false;
    std::optional<std::string> to, from, output;
    std::vector<std::string> operands;
};

// Parses a subcommand's options (anywhere among its operands, GNU style; "--" ends them).
std::optional<Options> ParseOptions(int argc, char** argv, const std::string& allowed,
                                    const std::string& command, int& status) {
    static const option LONG[] = {
        {"points", no_argument, nullptr, 'p'},       {"count-disabled", no_argument, nullptr, 'd'},
        {"to", required_argument, nullptr, 't'},     {"from", required_argument, nullptr, 'f'},
        {"output", required_argument, nullptr, 'o'}, {nullptr, 0, nullptr, 0}};
    Options o;
    optind = 0;  // start over, past argv[0] (the subcommand's name)
    opterr = 0;
    for (;;) {
        const int c = getopt_long(argc, argv, "-:pdt:f:o:", LONG, nullptr);
        if (c == -1)
            break;
        if (c == 1) {  // an operand among the options
            o.operands.emplace_back(optarg);
            continue;
        }
        if (c == '?' || c == ':') {
            // A long option is named as given (without its value), a short one by its letter.
            std::string opt = argv[optind - 1];
            if (opt.rfind("--", 0) == 0)
                opt = opt.substr(0, opt.find('='));
            else if (optopt)
                opt = std::string("-") + char(optopt);
            status = Usage(c == ':' ? "option '" + opt + "' needs an argument"
                                    : command + ": unknown option '" + opt + "'");
            return std::nullopt;
        }
        if (allowed.find(char(c)) == std::string::npos) {
            status = Usage(command + ": option '" + argv[optind - 1] + "' does not apply here");
            return std::nullopt;
        }
        switch (c) {
            case 'p':
                o.points = true;
                break;
            case 'd':
                o.countDisabled = true;
                break;
            case 't':
                o.to = optarg;
                break;
            case 'f':
                o.from = optarg;
                break;
            case 'o':
                o.output = optarg;
                break;
        }
    }
    for (int i = optind; i < argc; ++i)
        o.operands.emplace_back(argv[i]);
    return o;
}

std::optional<hsp::Document> Open(const std::string& path) {
    hsp::Document doc;
    const hsp::Status s = hsp::Document::open(path, doc);
    if (!s.ok()) {
        Failed(path, s.message);
        return std::nullopt;
    }
    return doc;
}

std::string PointList(const std::vector<hsp::Point>& points) {
    std::string out;
    for (const hsp::Point& p : points) {
        if (!out.empty())
            out += ' ';
        out += std::to_string(p.x) + ',' + std::to_string(p.y);
    }
    return out;
}

int Info(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("info: expected one FILE");
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_FAILED;
    std::string out;
    out += "area: " + std::to_string(doc->width()) + " x " + std::to_string(doc->height()) + "\n";
    out += "image: " + doc->imagePath() + "\n";
    out += "hotspots: " + std::to_string(doc->count()) + "\n";
    out += "name\tid\tpriority\tenabled\tpoints\n";
    for (const hsp::Hotspot& h : doc->hotspots()) {
        out += h.name + '\t' + std::to_string(h.id) + '\t' + std::to_string(h.priority) + '\t' +
               (h.isEnabled() ? "yes" : "no") + '\t' +
               (o.points ? PointList(h.points) : std::to_string(h.points.size())) + '\n';
    }
    std::fwrite(out.data(), 1, out.size(), stdout);
    return EXIT_OK;
}

int Validate(const Options& o) {
    if (o.operands.empty())
        return Usage("validate: expected at least one FILE");
    int status = EXIT_OK;
    for (const std::string& path : o.operands) {
        hsp::Document doc;
        const hsp::Status s = hsp::Document::open(path, doc);
        if (s.ok())
            std::cout << path << ": sound, " << doc.count()
                      << (doc.count() == 1 ? " hotspot\n" : " hotspots\n");
        else
            status = Failed(path, s.message);
    }
    return status;
}

// A coordinate as text: a whole or decimal number, rounded half to even like a click.
bool ParseCoordinate(const std::string& text, int32_t& out) {
    if (text.empty())
        return false;
    char* end = nullptr;
    errno = 0;
    const double v = std::strtod(text.c_str(), &end);
    if (*end != '\0' || std::isnan(v))
        return false;
    // No hotspot lies beyond 16 bits, so far coordinates only need to stay far.
    out = int32_t(std::clamp(std::nearbyint(v), double(INT32_MIN), double(INT32_MAX)));
    return true;
}

std::string Answer(const hsp::Document& doc, int index) {
    if (index < 0)
        return "-1\n";
    const hsp::Hotspot& h = doc.hotspots()[std::size_t(index)];
    return std::to_string(index) + '\t' + std::to_string(h.id) + '\t' + h.name + '\n';
}

int Hit(const Options& o) {
    const bool stream = o.operands.size() == 2 && o.operands[1] == "-";
    if (!stream && o.operands.size() != 3)
        return Usage("hit: expected FILE X Y, or FILE - to read coordinates from standard input");
    int32_t x = 0, y = 0;
    if (!stream) {
        if (!ParseCoordinate(o.operands[1], x) || !ParseCoordinate(o.operands[2], y))
            return Usage("hit: X and Y must be numbers, not '" + o.operands[1] + "' '" +
                         o.operands[2] + "'");
    }
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_FAILED;
    const hsp::Disabled disabled =
        o.countDisabled ? hsp::Disabled::Counted : hsp::Disabled::Ignored;
    if (!stream) {
        const int index = doc->hit(x, y, disabled);
        std::fputs(Answer(*doc, index).c_str(), stdout);
        return index >= 0 ? EXIT_OK : EXIT_FAILED;
    }
    std::string line;
    for (long number = 1; std::getline(std::cin, line); ++number) {
        for (char& c : line)
            if (c == ',' || c == '\t' || c == '\r')
                c = ' ';
        std::istringstream fields(line);
        std::string a, b, extra;
        fields >> a >> b >> extra;
        if (!extra.empty() || !ParseCoordinate(a, x) || !ParseCoordinate(b, y))
            return Failed(
                "-", "line " + std::to_string(number) + ": expected \"X Y\", got \"" + line + "\"");
        const std::string answer = Answer(*doc, doc->hit(x, y, disabled));
        std::fwrite(answer.data(), 1, answer.size(), stdout);
        // Flush only when no more input is waiting, so a program talking to us line by line
        // gets each answer at once and a long stream still goes out in large writes.
        if (std::cin.rdbuf()->in_avail() <= 0)
            std::fflush(stdout);
    }
    return EXIT_OK;
}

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
        return Usage("export: --to FORMAT is required (html, json or svg)");
    const auto format = FormatOption(o.to, hse::CanWrite);
    if (!format)
        return Usage("export: cannot write '" + *o.to + "'; FORMAT is html, json or svg");
    const auto doc = Open(o.operands[0]);
    if (!doc)
        return EXIT_FAILED;
    const std::string text = hse::WriteExchangeFormat(*format, *doc);
    if (!o.output || *o.output == "-") {
        std::fwrite(text.data(), 1, text.size(), stdout);
        return std::fflush(stdout) == 0 ? EXIT_OK : Failed("-", std::strerror(errno));
    }
    std::ofstream file(*o.output, std::ios::binary | std::ios::trunc);
    file.write(text.data(), std::streamsize(text.size()));
    file.close();
    if (!file)
        return Failed(*o.output, "cannot be written: " + std::string(std::strerror(errno)));
    return EXIT_OK;
}

// The whole text of a file, or of standard input for "-".
std::optional<std::string> ReadText(const std::string& path) {
    if (path == "-")
        return std::string(std::istreambuf_iterator<char>(std::cin), {});
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) {
        Failed(path, std::strerror(errno));
        return std::nullopt;
    }
    if (!S_ISREG(st.st_mode)) {
        Failed(path, "not a regular file");
        return std::nullopt;
    }
    std::ifstream file(path, std::ios::binary);
    std::string text((std::istreambuf_iterator<char>(file)), {});
    if (file.bad()) {
        Failed(path, std::strerror(errno));
        return std::nullopt;
    }
    return text;
}

int Import(const Options& o) {
    if (o.operands.size() != 1)
        return Usage("import: expected one input file IN");
    if (!o.from)
        return Usage("import: --from FORMAT is required (html, json or labelme)");
    const auto format = FormatOption(o.from, hse::CanRead);
    if (!format)
        return Usage("import: cannot read '" + *o.from + "'; FORMAT is html, json or labelme");
    if (!o.output || o.output->empty() || *o.output == "-")
        return Usage("import: -o FILE.hsp is required");
    const std::string& in = o.operands[0];
    const auto text = ReadText(in);
    if (!text)
        return EXIT_FAILED;
    hsp::Document doc;
    const hsp::Status read = hse::ReadExchangeFormat(*format, *text, doc);
    if (!read.ok())
        return Failed(in == "-" ? "-" : in, read.message);
    const hsp::Status saved = doc.save(*o.output);
    if (!saved.ok())
        return Failed(*o.output, saved.message);
    return EXIT_OK;
}

}  // namespace

int main(int argc, char** argv) {
    // A run is short: memory comes from one heap that freed blocks are taken from again,
    // rather than from a fresh mapping for every large block, each page of which the kernel
    // clears on first use.
    mallopt(M_MMAP_THRESHOLD, 64 << 20);
    std::ios::sync_with_stdio(false);
    static const option LONG[] = {{"help", no_argument, nullptr, 'h'},
                                  {"version", no_argument, nullptr, 'V'},
                                  {nullptr, 0, nullptr, 0}};
    opterr = 0;
    // "+": stop at the command; its own options are parsed after it.
    for (int c; (c = getopt_long(argc, argv, "+hV", LONG, nullptr)) != -1;) {
        if (c == 'h') {
            std::cout << USAGE;
            return EXIT_OK;
        }
        if (c == 'V') {
            std::cout << "hsp " << hsp::version() << "\n";
            return EXIT_OK;
        }
        return Usage(std::string("unknown option '") + argv[optind - 1] + "'");
    }
    if (optind >= argc)
        return Usage("no command given");
    const std::string command = argv[optind];
    struct Command {
        const char* name;
        const char* options;
        int (*run)(const Options&);
    };
    static const Command COMMANDS[] = {{"info", "p", Info},
                                       {"validate", "", Validate},
                                       {"hit", "d", Hit},
                                       {"export", "to", Export},
                                       {"import", "fo", Import}};
    for (const Command& c : COMMANDS) {
        if (command != c.name)
            continue;
        int status = EXIT_USAGE;
        const auto options = ParseOptions(argc - optind, argv + optind, c.options, command, status);
        if (!options)
            return status;
        return c.run(*options);
    }
    return Usage("unknown command '" + command + "'");
}
