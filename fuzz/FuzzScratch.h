// A private directory for the fuzz targets that feed the game's loaders
// through real files: the input is written there with plain stdio (the
// game's own writeFile flushes to the disk, far too slow per input).
#pragma once

#include <unistd.h>

#include <cstddef>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>

namespace kwfuzz {

// The directory, made once per process and removed at exit; in memory
// when the system has /dev/shm, since rewriting a file on a disk file
// system makes closing it flush. Paths inside it are absolute, so the
// fuzzer's own relative corpus paths keep working.
inline const std::string& scratchDir() {
    static const std::string dir = [] {
        std::string tmpl = access("/dev/shm", W_OK) == 0 ? "/dev/shm/kwfuzz.XXXXXX" : "/tmp/kwfuzz.XXXXXX";
        if (!mkdtemp(tmpl.data())) std::abort();
        static const std::string made = tmpl;
        std::atexit([] { std::filesystem::remove_all(made); });
        return tmpl;
    }();
    return dir;
}

inline std::string scratchPath(const std::string& name) { return scratchDir() + "/" + name; }

inline void putFile(const std::string& path, const uint8_t* bytes, size_t length) {
    FILE* f = std::fopen(path.c_str(), "wb");
    if (!f) std::abort();
    if (length > 0 && std::fwrite(bytes, 1, length, f) != length) std::abort();
    std::fclose(f);
}

}  // namespace kwfuzz
