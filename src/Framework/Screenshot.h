// F2's screenshot: the frame just drawn, read back from the GL back buffer
// before the swap, written as a PNG under screenshots/ in the working
// directory (ScreenshotName.h gives the name). Needs a current GL context.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace kw {

// The pixels of a width x height RGB image, rows top down, as PNG bytes;
// empty when it cannot be encoded. quick: every row unfiltered and a lighter
// compression, for a recording's many frames: a third of the time of the
// default (which tries each row filter per row), and smaller for the
// game's flat-shaded frames.
std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgb, int32_t width, int32_t height,
                                     bool quick = false);

// The back buffer's width x height pixels as RGB, rows top down.
std::vector<unsigned char> readBackBuffer(int32_t width, int32_t height);

// Writes the back buffer's width x height pixels to a free name of the
// current second; the name, or empty when the file could not be written
// (errno tells why).
std::string saveScreenshot(int32_t width, int32_t height);

}  // namespace kw
