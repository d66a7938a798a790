// Shared set-up of the window tests: the real platform start-up (window,
// GL context, audio with SDL's dummy driver) in the game directory, and
// helpers to read the frame back.
#pragma once

#include <array>
#include <cstdint>
#include <string>

namespace kwtest {

using Rgba = std::array<uint8_t, 4>;

// Pixel at window position (x, y), origin bottom left, of the back buffer.
Rgba readPixel(int x, int y);
// Writes the back buffer as a PNG.
void saveScreenshot(const std::string& path);
// Runs a shell command; returns its exit status and fills its standard output.
int runCommand(const std::string& command, std::string& output);
bool near(const Rgba& a, const Rgba& b, int tolerance);
std::string describe(const Rgba& c);

}  // namespace kwtest
