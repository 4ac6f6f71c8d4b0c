#pragma once

#include <cstddef>
#include <functional>
#include <string_view>
#include <vector>

namespace hse::cli {

// Reads lines of text from a file descriptor with bounded memory: a line longer than the
// limit is reported and its remainder skipped without being kept, and input holding a NUL
// byte (binary data, /dev/zero) ends the reading, since endless binary input might otherwise
// be skipped forever. Lines end at a line feed; the last one may lack it.
class LineReader {
public:
    enum class Outcome {
        Line,     // line() holds the next line, without its line feed
        TooLong,  // the next line is longer than the limit; it is skipped
        Binary,   // the next line holds a NUL byte; nothing more is read
        End,      // no more lines
        Failed,   // reading failed; error() holds the errno value
    };

    // waiting runs before every read that may block, so that a program answering line by line
    // can flush what it has written first.
    LineReader(int fd, std::size_t maxLength, std::function<void()> waiting = {});

    Outcome next();
    // The line read by the last next() that returned Line, valid until the next call.
    std::string_view line() const { return line_; }
    // The number of the line the last next() concerned, counting from 1 (blank ones too).
    long number() const { return number_; }
    int error() const { return error_; }

private:
    Outcome take(std::size_t length, std::size_t skip);

    int fd_;
    std::size_t maxLength_;
    std::function<void()> waiting_;
    std::vector<char> buffer_;
    std::size_t begin_ = 0, end_ = 0;  // the unread bytes of buffer_
    bool skipping_ = false;            // inside a line already reported as too long
    bool finished_ = false;
    std::string_view line_;
    long number_ = 0;
    int error_ = 0;
};

}  // namespace hse::cli
