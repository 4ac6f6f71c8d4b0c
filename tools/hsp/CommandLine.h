#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace hse::cli {

// The exit statuses, as grep has them: 0 yes (success), 1 no (no hotspot at a point, a damaged
// file among those validated), 2 trouble (wrong usage, a file that cannot be read or written).
inline constexpr int EXIT_OK = 0;
inline constexpr int EXIT_NO = 1;
inline constexpr int EXIT_TROUBLE = 2;

// The options the commands take; each command accepts only some of them.
struct Options {
    bool points = false;         // -p, --points
    bool countDisabled = false;  // -d, --count-disabled
    bool json = false;           // --json
    bool simplify = false;       // --simplify
    bool help = false;           // -h, --help
    std::optional<std::string> to, from, output;
    std::optional<std::string> scale, offset;  // --scale, --offset
    std::vector<std::string> operands;
};

// Letters naming the options in the `allowed` set of ParseOptions: the short option's letter,
// 'j' for --json and 's' for --simplify, which have none. -h, --help is always allowed.
inline constexpr char JSON_OPTION = 'j';
inline constexpr char SIMPLIFY_OPTION = 's';
// And for --scale and --offset, which have none either.
inline constexpr char SCALE_OPTION = 'S';
inline constexpr char OFFSET_OPTION = 'M';

// Parses a command's arguments (those after its name) in the GNU manner: options anywhere among
// the operands, short ones grouped (-pd) or with their value attached (-ojson), long ones with
// "=value" or the value as the next argument, and abbreviated as long as the abbreviation is
// unique. "--" ends the options and "-" alone is an operand (standard input or output). So is
// an argument that reads as a negative number ("-5", "-2.5", "-.5"): no option is a digit, and
// coordinates left of or above the picture must not need "--". On a usage error, prints it
// to standard error and returns nothing.
std::optional<Options> ParseOptions(const std::vector<std::string>& args, std::string_view allowed,
                                    const std::string& command);

// Whether text reads as a negative number rather than as an option.
bool IsNegativeNumber(std::string_view text);

// Prints "hsp: problem" and the pointer to --help to standard error; returns EXIT_TROUBLE.
int Usage(const std::string& problem);

}  // namespace hse::cli
