#include "LineReader.h"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace hse::cli {

LineReader::LineReader(int fd, std::size_t maxLength, std::function<void()> waiting)
    : fd_(fd),
      maxLength_(maxLength),
      waiting_(std::move(waiting)),
      // Room for a whole line of the longest length and its line feed, and for many short
      // lines per read.
      buffer_(std::max<std::size_t>(64 * 1024, 2 * (maxLength + 1))) {}

// The line of `length` bytes at begin_, followed by `skip` bytes (its line feed or nothing).
LineReader::Outcome LineReader::take(std::size_t length, std::size_t skip) {
    const char* start = buffer_.data() + begin_;
    ++number_;
    begin_ += length + skip;
    if (std::memchr(start, '\0', length)) {
        finished_ = true;
        return Outcome::Binary;
    }
    if (length > maxLength_)
        return Outcome::TooLong;
    line_ = std::string_view(start, length);
    return Outcome::Line;
}

LineReader::Outcome LineReader::next() {
    line_ = {};
    while (!finished_) {
        const char* start = buffer_.data() + begin_;
        const std::size_t held = end_ - begin_;
        if (const void* feed = std::memchr(start, '\n', held)) {
            const std::size_t length = std::size_t(static_cast<const char*>(feed) - start);
            if (!skipping_)
                return take(length, 1);
            // The end of a line already reported; what is left of it is dropped unread.
            skipping_ = false;
            if (std::memchr(start, '\0', length)) {
                finished_ = true;
                return Outcome::Binary;
            }
            begin_ += length + 1;
            continue;
        }
        if (skipping_) {
            if (std::memchr(start, '\0', held)) {
                finished_ = true;
                return Outcome::Binary;
            }
            begin_ = end_ = 0;
        } else if (held > maxLength_) {
            // Too long already: reported now, the rest of it skipped as it comes.
            const Outcome outcome = take(held, 0);
            begin_ = end_ = 0;
            if (outcome == Outcome::TooLong)
                skipping_ = true;
            return outcome;
        }
        if (begin_ > 0) {
            std::memmove(buffer_.data(), buffer_.data() + begin_, end_ - begin_);
            end_ -= begin_;
            begin_ = 0;
        }
        if (waiting_)
            waiting_();
        ssize_t n;
        do
            n = ::read(fd_, buffer_.data() + end_, buffer_.size() - end_);
        while (n < 0 && errno == EINTR);
        if (n < 0) {
            error_ = errno;
            finished_ = true;
            return Outcome::Failed;
        }
        if (n == 0) {
            finished_ = true;
            if (end_ > begin_ && !skipping_)
                return take(end_ - begin_, 0);  // the last line, without a line feed
            break;
        }
        end_ += std::size_t(n);
    }
    return Outcome::End;
}

}  // namespace hse::cli
