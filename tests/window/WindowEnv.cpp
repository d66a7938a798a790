#include "window/WindowEnv.h"

#include <GL/glew.h>
#include <SDL.h>
#include <gtest/gtest.h>
#include <stb_image_write.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <memory>
#include <vector>

#include "Framework/AppGlobals.h"
#include "Framework/Platform.h"

namespace kwtest {

namespace {

class WindowEnvironment : public ::testing::Environment {
public:
    void SetUp() override {
        ASSERT_EQ(chdir(KW_GAME_DIR), 0);
        // A busy X server turns a connection away now and then; the game's
        // start-up would end the program on the first refusal. Wait, a
        // bounded while, until one gets through. Only X11 will do: SDL would
        // otherwise fall back to a text-terminal driver that has no OpenGL,
        // and the games started from here inherit the choice.
        setenv("SDL_VIDEODRIVER", "x11", 0);
        for (int attempt = 0; attempt < 100 && SDL_Init(SDL_INIT_VIDEO) != 0; ++attempt) usleep(100000);
        SDL_Quit();
        platform = std::make_unique<kw::SdlPlatform>();
    }
    void TearDown() override { platform.reset(); }

private:
    std::unique_ptr<kw::SdlPlatform> platform;
};

[[maybe_unused]] ::testing::Environment* const env = ::testing::AddGlobalTestEnvironment(new WindowEnvironment);

}  // namespace

Rgba readPixel(int x, int y) {
    Rgba c{};
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(x, y, 1, 1, GL_RGBA, GL_UNSIGNED_BYTE, c.data());
    return c;
}

void saveScreenshot(const std::string& path) {
    const int w = kw::scrW, h = kw::scrH;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4);
    glReadBuffer(GL_BACK);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
    // GL rows run bottom up; PNG rows top down.
    std::vector<uint8_t> flipped(pixels.size());
    for (int y = 0; y < h; ++y)
        std::copy(pixels.begin() + static_cast<long>(y) * w * 4, pixels.begin() + static_cast<long>(y + 1) * w * 4,
                  flipped.begin() + static_cast<long>(h - 1 - y) * w * 4);
    for (size_t i = 3; i < flipped.size(); i += 4) flipped[i] = 255;
    stbi_write_png(path.c_str(), w, h, 4, flipped.data(), w * 4);
}

int runCommand(const std::string& command, std::string& output) {
    output.clear();
    FILE* p = popen(command.c_str(), "r");
    if (!p) return -1;
    char buf[4096];
    size_t n;
    while ((n = fread(buf, 1, sizeof buf, p)) > 0) output.append(buf, n);
    int status = pclose(p);
    return WIFEXITED(status) ? WEXITSTATUS(status) : -1;
}

bool near(const Rgba& a, const Rgba& b, int tolerance) {
    for (int i = 0; i < 3; ++i)
        if (std::abs(int(a[i]) - int(b[i])) > tolerance) return false;
    return true;
}

std::string describe(const Rgba& c) {
    char buf[64];
    std::snprintf(buf, sizeof buf, "(%d, %d, %d, %d)", c[0], c[1], c[2], c[3]);
    return buf;
}

}  // namespace kwtest
