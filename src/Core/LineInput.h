// Lines of text that arrive while a program does other work: read without
// ever waiting from a descriptor (the server's standard input) or from a
// named FIFO that other programs write commands into. Only whole lines come
// out, without their line end; a line longer than LINE_INPUT_MAX_CHARS is
// dropped whole. POSIX descriptors, no threads.
#pragma once

#include <cstddef>
#include <string>
#include <vector>

namespace kw {

constexpr size_t LINE_INPUT_MAX_CHARS = 1024;

// Splits what arrives into lines.
class LineBuffer {
public:
    // Appends the bytes; each whole line goes to lines.
    void add(const char* bytes, size_t length, std::vector<std::string>& lines);
    // The writer ended: what it left without a line end is a line too.
    void finish(std::vector<std::string>& lines);

private:
    std::string partial;
    bool overlong = false;  // dropping the rest of a line too long to keep
};

class LineReader {
public:
    // fd stays the caller's.
    explicit LineReader(int fd) : fd(fd) {}
    // The lines that arrived since the last call, at most a few reads of them.
    void take(std::vector<std::string>& lines);
    // The writer closed its end (standard input at its end: /dev/null, a
    // service without a terminal); nothing more is read.
    bool ended() const { return atEnd; }

private:
    int fd;
    bool atEnd = false;
    LineBuffer buffer;
};

// A FIFO the program reads commands from: made when missing, opened
// without waiting for a writer, and opened again after each writer closed.
class FifoLines {
public:
    explicit FifoLines(std::string path) : path(std::move(path)) {}
    ~FifoLines();
    FifoLines(const FifoLines&) = delete;
    FifoLines& operator=(const FifoLines&) = delete;

    // False with error set when the FIFO cannot be made or opened (or the
    // path is something else).
    bool open(std::string& error);
    void take(std::vector<std::string>& lines);

private:
    std::string path;
    int fd = -1;
    LineBuffer buffer;
};

// Writes one line into the FIFO a program reads; false with error set when
// the FIFO is missing or nobody reads it.
bool sendLineToFifo(const std::string& path, const std::string& line, std::string& error);

}  // namespace kw
