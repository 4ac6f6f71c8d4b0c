/*
 * Turns a command's argument list into an Options value, reporting any usage error through Usage
 * and returning nothing. ParseOptions makes one pass over the arguments and collects operands in
 * order. It resolves each option through OPTIONS, by FindLong for --name or by FindShort for each
 * letter of a -xyz group. It then checks the option against the caller's allowed letters and
 * passes it, with any value, to Set, which writes the matching Options field.
 */
#include "CommandLine.h"

#include <cctype>
#include <iostream>

namespace hse::cli {

namespace {

// One row of OPTIONS. key is both the case label in Set and the letter looked up in the allowed
// set, while hasShort keeps long-only keys such as 'j' from matching a typed "-j".
struct OptionSpec {
    const char* name;  // the long name
    char key;          // the short letter, or JSON_OPTION
    bool hasShort;
    bool takesValue;
};

constexpr OptionSpec OPTIONS[] = {
    {"points", 'p', true, false},
    {"count-disabled", 'd', true, false},
    {"json", JSON_OPTION, false, false},
    {"to", 't', true, true},
    {"from", 'f', true, true},
    {"output", 'o', true, true},
    {"help", 'h', true, false},
    {"simplify", SIMPLIFY_OPTION, false, false},
    {"scale", SCALE_OPTION, false, true},
    {"offset", OFFSET_OPTION, false, true},
};

// The option a long name names: exactly, or as the only option it abbreviates.
const OptionSpec* FindLong(std::string_view name) {
    // Holds the single prefix match seen so far; a second one returns null at once, so "--s"
    // (simplify, scale) and "--o" (output, offset) are unknown while "--sc" finds scale.
    const OptionSpec* found = nullptr;
    for (const OptionSpec& o : OPTIONS) {
        const std::string_view full = o.name;
        if (full == name)
            return &o;
        // An empty name, as from "--=x", would be a prefix of every name, so it is kept out and
        // resolves to nothing.
        if (!name.empty() && full.substr(0, name.size()) == name) {
            if (found)
                return nullptr;  // ambiguous
            found = &o;
        }
    }
    return found;
}

const OptionSpec* FindShort(char letter) {
    for (const OptionSpec& o : OPTIONS)
        if (o.hasShort && o.key == letter)
            return &o;
    return nullptr;
}

void Set(Options& out, const OptionSpec& o, const std::string& value) {
    switch (o.key) {
        case 'p':
            out.points = true;
            break;
        case 'd':
            out.countDisabled = true;
            break;
        case JSON_OPTION:
            out.json = true;
            break;
        case SIMPLIFY_OPTION:
            out.simplify = true;
            break;
        case 'h':
            out.help = true;
            break;
        case 't':
            out.to = value;
            break;
        case 'f':
            out.from = value;
            break;
        case 'o':
            out.output = value;
            break;
        case SCALE_OPTION:
            out.scale = value;
            break;
        case OFFSET_OPTION:
            out.offset = value;
            break;
    }
}

}  // namespace

int Usage(const std::string& problem) {
    std::cerr << "hsp: " << problem << "\nTry 'hsp --help' for more information.\n";
    return EXIT_TROUBLE;
}

// Only the one or two characters after the minus are checked: "-5", "-5x" and "-.5" count, while
// "-", "-." and "-x" do not.
bool IsNegativeNumber(std::string_view text) {
    if (text.size() < 2 || text[0] != '-')
        return false;
    const auto digit = [](char c) { return std::isdigit(static_cast<unsigned char>(c)) != 0; };
    return digit(text[1]) || (text[1] == '.' && text.size() > 2 && digit(text[2]));
}

std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string_view allowed,
                                    const std::string& command) {
    Options out;
    const auto applies = [&](const OptionSpec& o) {
        // --help passes for every command; any other option needs its key letter in allowed, e.g.
        // 'j' for --json.
        return o.key == 'h' || allowed.find(o.key) != std::string_view::npos;
    };
    bool optionsEnded = false;
    for (std::size_t i = 0; i < args.size(); ++i) {
        const std::string& a = args[i];
        if (!optionsEnded && a == "--") {
            optionsEnded = true;
            continue;
        }
        // A lone "-" fails the size test, so it is an operand.
        if (optionsEnded || a.size() < 2 || a[0] != '-' || IsNegativeNumber(a)) {
            out.operands.push_back(a);
            continue;
        }
        if (a[1] == '-') {
            const std::size_t eq = a.find('=');
            // The name starts at index 2, so its length is eq - 2: for "--to=x", eq is 4 and the
            // name is "to". Without "=", npos takes the rest.
            const std::string name = a.substr(2, eq == std::string::npos ? eq : eq - 2);
            const OptionSpec* o = FindLong(name);
            if (!o) {
                Usage(command + ": unknown option '--" + name + "'");
                return std::nullopt;
            }
            if (!applies(*o)) {
                Usage(command + ": option '" + a + "' does not apply here");
                return std::nullopt;
            }
            std::string value;
            if (o->takesValue) {
                if (eq != std::string::npos) {
                    value = a.substr(eq + 1);
                } else if (i + 1 < args.size()) {
                    value = args[++i];
                } else {
                    Usage(std::string("option '--") + o->name + "' needs an argument");
                    return std::nullopt;
                }
            } else if (eq != std::string::npos) {
                Usage(std::string("option '--") + o->name + "' takes no argument");
                return std::nullopt;
            }
            Set(out, *o, value);
            continue;
        }
        // Each letter of a group is its own option; for "-pdofile", p and d are set, then o takes
        // "file".
        for (std::size_t k = 1; k < a.size(); ++k) {
            const std::string opt = std::string("-") + a[k];
            const OptionSpec* o = FindShort(a[k]);
            if (!o) {
                Usage(command + ": unknown option '" + opt + "'");
                return std::nullopt;
            }
            if (!applies(*o)) {
                Usage(command + ": option '" + opt + "' does not apply here");
                return std::nullopt;
            }
            if (!o->takesValue) {
                Set(out, *o, {});
                continue;
            }
            // Whatever follows the letter is its value, and the break below ends the group there;
            // with nothing left, the next argument is taken whatever it looks like.
            if (k + 1 < a.size()) {
                Set(out, *o, a.substr(k + 1));
            } else if (i + 1 < args.size()) {
                Set(out, *o, args[++i]);
            } else {
                Usage("option '" + opt + "' needs an argument");
                return std::nullopt;
            }
            break;
        }
    }
    return out;
}

}  // namespace hse::cli
