/*
 * Small stdio wrappers that open, use and close a file within one call, so no handle outlives it.
 * Failure shows only as a zero count, an empty vector or false.
 */
#include "Framework/Files.h"

#include <sys/stat.h>

#include <cstdio>

namespace kw {

void writeFile(const char* path, const void* bytes, size_t length) {
    FILE* f = std::fopen(path, "wb");
    if (!f) return;
    if (length > 0) std::fwrite(bytes, 1, length, f);
    std::fclose(f);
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
    unsigned char chunk[65536];
    while (out.size() < maxBytes) {
        // Never asks for more than the cap leaves: with maxBytes 100000 the reads want 65536, then
        // 34464 bytes.
        size_t want = maxBytes - out.size();
        if (want > sizeof chunk) want = sizeof chunk;
        size_t n = std::fread(chunk, 1, want, f);
        // End of file and a read error both end here, keeping what was read.
        if (n == 0) break;
        out.insert(out.end(), chunk, chunk + n);
    }
    std::fclose(f);
    return out;
}

bool fileExists(const char* path) {
    struct stat st;
    // A directory also counts as existing.
    return ::stat(path, &st) == 0;
}

void removeFile(const char* path) { std::remove(path); }

}  // namespace kw
