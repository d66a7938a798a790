/*
 * Turns the GL back buffer into a PNG file: saveScreenshot reads the pixels, encodes them in
 * memory and only then touches the disk. An empty vector or string carries failure from step to
 * step.
 */
#include "Framework/Screenshot.h"

#include <GL/glew.h>
#include <stb_image_write.h>
#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <ctime>

#include "Core/Files.h"
#include "Core/ScreenshotName.h"

namespace kw {

namespace {

void appendBytes(void* context, void* data, int size) {
    auto* out = static_cast<std::vector<unsigned char>*>(context);
    const auto* bytes = static_cast<const unsigned char*>(data);
    out->insert(out->end(), bytes, bytes + size);
}

}  // namespace

std::vector<unsigned char> encodePng(const std::vector<unsigned char>& rgb, int32_t width, int32_t height, bool quick) {
    std::vector<unsigned char> png;
    // The size must match exactly, as stb reads height rows of width * 3 bytes: a 2 x 2 image
    // needs 12.
    if (width <= 0 || height <= 0 || rgb.size() != size_t(width) * size_t(height) * 3) return png;
    // stb keeps these as process-wide settings: set for this image, then put back.
    stbi_write_force_png_filter = quick ? 0 : -1;
    stbi_write_png_compression_level = quick ? 5 : 8;
    // On failure, bytes already appended are dropped, so a caller never gets half an image.
    if (!stbi_write_png_to_func(appendBytes, &png, width, height, 3, rgb.data(), width * 3)) png.clear();
    stbi_write_force_png_filter = -1;
    stbi_write_png_compression_level = 8;
    return png;
}

std::vector<unsigned char> readBackBuffer(int32_t width, int32_t height) {
    std::vector<unsigned char> bottomUp(size_t(width) * size_t(height) * 3);
    // Rows are packed without padding: at width 5 a row is 15 bytes, and GL's default alignment of
    // 4 would make it 16 and write past the buffer.
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadBuffer(GL_BACK);
    glReadPixels(0, 0, width, height, GL_RGB, GL_UNSIGNED_BYTE, bottomUp.data());
    const size_t row = size_t(width) * 3;
    std::vector<unsigned char> topDown(bottomUp.size());
    // GL returns the bottom row first, PNG wants the top one: with height 3, row 0 is copied from
    // row 2.
    for (int32_t y = 0; y < height; ++y)
        std::copy_n(&bottomUp[size_t(height - 1 - y) * row], row, &topDown[size_t(y) * row]);
    return topDown;
}

std::string saveScreenshot(int32_t width, int32_t height) {
    if (width <= 0 || height <= 0) return std::string();
    const std::vector<unsigned char> png = encodePng(readBackBuffer(width, height), width, height);
    if (png.empty()) return std::string();

    // A directory left by an earlier screenshot is no failure.
    if (::mkdir(SCREENSHOT_DIR, 0755) != 0 && errno != EEXIST) return std::string();
    const std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    std::string name = freeScreenshotName(local, [](const std::string& n) { return fileExists(n.c_str()); });
    if (name.empty() || !writeFile(name.c_str(), png.data(), png.size())) return std::string();
    return name;
}

}  // namespace kw
