// A scratch working directory for the benchmarks that write files: made in
// the working directory (on the disk the game uses), entered while it
// lives, removed with everything in it afterwards.
#pragma once

#include <stdlib.h>

#include <filesystem>
#include <string>

namespace kwbench {

class ScratchDir {
public:
    explicit ScratchDir(const std::string& prefix) {
        std::string name = prefix + ".XXXXXX";
        dir = std::filesystem::absolute(mkdtemp(name.data()));
        previous = std::filesystem::current_path();
        std::filesystem::current_path(dir);
    }
    ~ScratchDir() {
        std::filesystem::current_path(previous);
        std::filesystem::remove_all(dir);
    }
    ScratchDir(const ScratchDir&) = delete;
    ScratchDir& operator=(const ScratchDir&) = delete;

private:
    std::filesystem::path dir, previous;
};

}  // namespace kwbench
