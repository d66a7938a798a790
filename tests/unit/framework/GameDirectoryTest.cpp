// The installed game's directory for a player, from XDG_DATA_HOME and HOME.
#include <gtest/gtest.h>

#include "Core/GameDirectory.h"

namespace {

// An absolute XDG path wins; unset, empty or relative, it gives way to .local/share under the home
// directory. A trailing slash is not doubled, so "/" yields "/kwaderholm". With neither value
// usable the result is an empty string, which callers have to tell apart from a real directory.
TEST(GameDirectory, FromTheEnvironment) {
    const struct {
        const char* xdg;
        const char* home;
        const char* dir;
    } cases[] = {
        {"/home/ada/.data", "/home/ada", "/home/ada/.data/kwaderholm"},
        {"/home/ada/.data/", "/home/ada", "/home/ada/.data/kwaderholm"},
        {nullptr, "/home/ada", "/home/ada/.local/share/kwaderholm"},
        {nullptr, "/home/ada/", "/home/ada/.local/share/kwaderholm"},
        {"", "/home/ada", "/home/ada/.local/share/kwaderholm"},
        {"relative/data", "/home/ada", "/home/ada/.local/share/kwaderholm"},
        {"/", "/home/ada", "/kwaderholm"},
        {"/srv/games", nullptr, "/srv/games/kwaderholm"},
        {nullptr, "/", "/.local/share/kwaderholm"},
        {nullptr, nullptr, ""},
        {"", "", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(kw::gameDirectory(c.xdg, c.home), c.dir)
            << (c.xdg ? c.xdg : "(unset)") << " " << (c.home ? c.home : "(unset)");
}

}  // namespace
