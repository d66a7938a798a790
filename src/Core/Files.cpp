#include "Core/Files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>

namespace kw {

namespace {

// Everything up to and including the last slash; empty for a bare name.
std::string directoryPart(const std::string& path) {
    const size_t slash = path.rfind('/');
    return slash == std::string::npos ? std::string() : path.substr(0, slash + 1);
}

}  // namespace

bool writeAll(int fd, const void* data, size_t length) {
    const auto* bytes = static_cast<const unsigned char*>(data);
    while (length > 0) {
        const ssize_t n = ::write(fd, bytes, length);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        bytes += n;
        length -= static_cast<size_t>(n);
    }
    return true;
}

namespace {

// Makes the rename itself durable. Some file systems refuse to sync a
// directory; the file's content is already safe then, so that is no failure.
void syncDirectory(const std::string& dir) {
    const int fd = ::open(dir.empty() ? "." : dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

}  // namespace

std::string temporaryFileName(const char* path) {
    const std::string whole(path);
    const std::string dir = directoryPart(whole);
    return dir + "." + whole.substr(dir.size()) + ".tmp-" + std::to_string(::getpid());
}

bool writeFile(const char* path, const void* bytes, size_t length) {
    const std::string temp = temporaryFileName(path);
    // Never through a link someone left under the temporary name.
    const int fd = ::open(temp.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (fd < 0) return false;
    bool ok = writeAll(fd, static_cast<const unsigned char*>(bytes), length);
    // The content must be on the disk before the new name points at it.
    ok = ok && ::fsync(fd) == 0;
    ok = (::close(fd) == 0) && ok;
    ok = ok && ::rename(temp.c_str(), path) == 0;
    if (!ok) {
        // The caller may tell why: errno stays that of the step that failed.
        const int why = errno;
        ::unlink(temp.c_str());
        errno = why;
        return false;
    }
    syncDirectory(directoryPart(path));
    return true;
}

size_t readFile(const char* path, void* buffer, size_t length) {
    FILE* f = std::fopen(path, "rb");
    if (!f) return 0;
    size_t n = length > 0 ? std::fread(buffer, 1, length, f) : 0;
    std::fclose(f);
    return n;
}

std::vector<unsigned char> readWholeFile(const char* path, size_t maxBytes) {
    std::vector<unsigned char> out;
    FILE* f = std::fopen(path, "rb");
    if (!f) return out;
    // One read of the size the file has now; the loop only runs on when it
    // grew since, so a 4 MiB grid is not copied chunk by chunk.
    struct stat st;
    size_t expected = 0;
    if (::fstat(::fileno(f), &st) == 0 && st.st_size > 0) expected = static_cast<size_t>(st.st_size);
    out.resize(std::min(std::max(expected, size_t(4096)), maxBytes));
    size_t used = 0;
    for (;;) {
        used += std::fread(out.data() + used, 1, out.size() - used, f);
        if (used < out.size() || out.size() == maxBytes) break;
        // Filled exactly: only a file that grew since is read on (a byte
        // more, not a buffer twice the file's size).
        const int next = std::fgetc(f);
        if (next == EOF) break;
        out.resize(std::min(out.size() * 2, maxBytes));
        out[used++] = static_cast<unsigned char>(next);
    }
    out.resize(used);
    std::fclose(f);
    return out;
}

bool fileExists(const char* path) {
    struct stat st;
    return ::stat(path, &st) == 0;
}

void removeFile(const char* path) { std::remove(path); }

}  // namespace kw
