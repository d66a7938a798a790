// The installed "kwaderholm": starts the game in the player's game directory
// (GameDirectory.h), creating it on the first start and linking its "data"
// to the installed data. The game program itself lies in the install's
// libexec directory and is run with the same words; --help and --version
// go straight to it without touching the player's files.
//
// KW_LAUNCHER_TO_GAME and KW_LAUNCHER_TO_DATA are the paths from the
// launcher's own directory, so the install works under any prefix.
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <system_error>
#include <vector>

#include "Core/GameDirectory.h"

namespace fs = std::filesystem;

namespace {

int fail(const std::string& what) {
    std::fprintf(stderr, "Error: %s\n", what.c_str());
    return 1;
}

bool wantsInfoOnly(int argc, char** argv) {
    for (int i = 1; i < argc; ++i)
        if (std::strcmp(argv[i], "--help") == 0 || std::strcmp(argv[i], "--version") == 0) return true;
    return false;
}

// The game directory's "data" follows the install: a link made here is
// renewed when it points elsewhere; a real directory the player put there
// is left alone.
bool linkData(const fs::path& dir, const fs::path& data, std::string& why) {
    const fs::path link = dir / "data";
    std::error_code ec;
    const fs::file_status st = fs::symlink_status(link, ec);
    if (fs::is_symlink(st)) {
        if (fs::read_symlink(link, ec) == data) return true;
        fs::remove(link, ec);
    } else if (fs::exists(st)) {
        return true;
    }
    fs::create_directory_symlink(data, link, ec);
    if (ec) why = "cannot link " + link.string() + " to " + data.string() + " (" + ec.message() + ")";
    return !ec;
}

}  // namespace

int main(int argc, char** argv) {
    std::error_code ec;
    const fs::path self = fs::read_symlink("/proc/self/exe", ec);
    if (ec) return fail("cannot find the launcher's own path (" + ec.message() + ")");
    const fs::path bin = self.parent_path();
    const fs::path game = (bin / KW_LAUNCHER_TO_GAME).lexically_normal();
    const fs::path data = (bin / KW_LAUNCHER_TO_DATA).lexically_normal();

    std::vector<char*> args(argv, argv + argc);
    args.push_back(nullptr);
    const std::string gamePath = game.string();
    args[0] = const_cast<char*>(gamePath.c_str());

    if (!wantsInfoOnly(argc, argv)) {
        const std::string dir = kw::gameDirectory(std::getenv("XDG_DATA_HOME"), std::getenv("HOME"));
        if (dir.empty()) return fail("neither XDG_DATA_HOME nor HOME says where the game directory goes");
        fs::create_directories(dir, ec);
        if (ec) return fail("cannot create " + dir + " (" + ec.message() + ")");
        std::string why;
        if (!linkData(dir, data, why)) return fail(why);
        if (::chdir(dir.c_str()) != 0) return fail("cannot enter " + dir + " (" + std::strerror(errno) + ")");
    }
    ::execv(gamePath.c_str(), args.data());
    return fail("cannot start " + gamePath + " (" + std::strerror(errno) + ")");
}
