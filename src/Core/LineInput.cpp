/*
 * Gathers lines from a descriptor or a FIFO without blocking. Both readers poll, read one chunk
 * and feed it to a LineBuffer, which holds an unfinished line until later bytes complete it;
 * finished lines are appended to the caller's vector. At the end of input a LineReader stops for
 * good, while FifoLines opens its path again. The sending function is the writer's side of such a
 * FIFO.
 */
#include "Core/LineInput.h"

#include <fcntl.h>
#include <poll.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstring>

#include "Core/Files.h"

namespace kw {

namespace {

// Reads per take: a flood of input waits for the next call, the program does not.
constexpr int READS_PER_TAKE = 8;

enum class ReadResult { Nothing, Bytes, End };

ReadResult readSome(int fd, LineBuffer& buffer, std::vector<std::string>& lines) {
    pollfd p{fd, POLLIN, 0};
    // The zero timeout asks without waiting, so the read below does not block on a descriptor that
    // lacks O_NONBLOCK. A hang-up or error goes on to read, which tells the end from bytes still
    // waiting.
    if (::poll(&p, 1, 0) <= 0 || (p.revents & (POLLIN | POLLHUP | POLLERR)) == 0) return ReadResult::Nothing;
    char bytes[4096];
    const ssize_t n = ::read(fd, bytes, sizeof bytes);
    if (n > 0) {
        buffer.add(bytes, static_cast<size_t>(n), lines);
        return ReadResult::Bytes;
    }
    // Nothing to read after all, or a signal cut in: a later take tries again. A read of 0 or
    // another error counts as the end.
    if (n < 0 && (errno == EAGAIN || errno == EINTR)) return ReadResult::Nothing;
    return ReadResult::End;
}

bool isFifo(const std::string& path) {
    struct stat st {};
    return ::stat(path.c_str(), &st) == 0 && S_ISFIFO(st.st_mode);
}

}  // namespace

void LineBuffer::add(const char* bytes, size_t length, std::vector<std::string>& lines) {
    for (size_t i = 0; i < length; ++i) {
        const char c = bytes[i];
        if (c == '\n') {
            // Only a '\r' right before the line feed goes: "stop\r\n" gives "stop".
            if (!partial.empty() && partial.back() == '\r') partial.pop_back();
            if (!overlong) lines.push_back(partial);
            partial.clear();
            overlong = false;
        } else if (!overlong) {
            partial.push_back(c);
            // True at character 1025: the text so far is dropped, and the flag swallows the rest
            // up to the next line feed.
            if (partial.size() > LINE_INPUT_MAX_CHARS) {
                partial.clear();
                overlong = true;
            }
        }
    }
}

void LineBuffer::finish(std::vector<std::string>& lines) {
    if (!partial.empty() && !overlong) lines.push_back(partial);
    partial.clear();
    overlong = false;
}

void LineReader::take(std::vector<std::string>& lines) {
    for (int i = 0; i < READS_PER_TAKE && !atEnd; ++i) {
        const ReadResult r = readSome(fd, buffer, lines);
        if (r == ReadResult::End) {
            atEnd = true;
            buffer.finish(lines);
        }
        if (r != ReadResult::Bytes) break;
    }
}

FifoLines::~FifoLines() {
    if (fd >= 0) ::close(fd);
}

bool FifoLines::open(std::string& error) {
    // A reopen gives up the old descriptor first; if a step below fails, fd stays -1 and take
    // reads nothing.
    if (fd >= 0) ::close(fd);
    fd = -1;
    // EEXIST means the path appeared after the check; the FIFO test below decides whether it will
    // do.
    if (!fileExists(path.c_str()) && ::mkfifo(path.c_str(), 0600) != 0 && errno != EEXIST) {
        error = "cannot make the FIFO " + path + ": " + std::strerror(errno);
        return false;
    }
    if (!isFifo(path)) {
        error = path + " is not a FIFO";
        return false;
    }
    fd = ::open(path.c_str(), O_RDONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        error = "cannot open the FIFO " + path + ": " + std::strerror(errno);
        return false;
    }
    return true;
}

void FifoLines::take(std::vector<std::string>& lines) {
    for (int i = 0; i < READS_PER_TAKE && fd >= 0; ++i) {
        const ReadResult r = readSome(fd, buffer, lines);
        if (r == ReadResult::End) {
            // The last writer closed: a fresh open waits for the next one
            // (an end once seen would be seen at every poll). A FIFO gone
            // since is read no more.
            buffer.finish(lines);
            std::string error;
            open(error);
            break;
        }
        if (r != ReadResult::Bytes) break;
    }
}

bool sendLineToFifo(const std::string& path, const std::string& line, std::string& error) {
    if (!isFifo(path)) {
        error = path + " is no command FIFO (is the server started with --console-fifo " + path + "?)";
        return false;
    }
    // Without waiting: a FIFO nobody reads fails at once.
    const int fd = ::open(path.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0) {
        // ENXIO is how a non-blocking open for writing reports a FIFO that no process has open for
        // reading.
        error = errno == ENXIO ? "no server reads " + path : "cannot open " + path + ": " + std::strerror(errno);
        return false;
    }
    const std::string text = line + "\n";
    // Up to PIPE_BUF bytes go in one piece, never mixed with another writer's.
    const bool ok = text.size() <= PIPE_BUF && writeAll(fd, text.data(), text.size());
    if (!ok) error = "cannot write to " + path + (text.size() > PIPE_BUF ? ": the line is too long" : "");
    ::close(fd);
    return ok;
}

}  // namespace kw
