#include "Icon.h"

#include <cmath>

#include "Blocks.h"

namespace kw {

namespace {

constexpr int SUBSAMPLES = 4;  // per axis, for smooth outer edges
constexpr float TOP_LIGHT = 1.0f, LEFT_LIGHT = 0.8f, RIGHT_LIGHT = 0.62f;

// Solves p = a * e1 + b * e2; false when p is not inside the unit square.
bool faceCoords(float px, float py, float e1x, float e1y, float e2x, float e2y, float& a, float& b) {
    const float det = e1x * e2y - e1y * e2x;
    a = (px * e2y - py * e2x) / det;
    b = (e1x * py - e1y * px) / det;
    return a >= 0.0f && a < 1.0f && b >= 0.0f && b < 1.0f;
}

// A texel centre of a 16 x 16 cell at fraction (u, v).
Rgba sampleTexel(const Shader& s, float u, float v) {
    return s(std::floor(u * 16.0f) + 0.5f, std::floor(v * 16.0f) + 0.5f);
}

}  // namespace

Image drawIcon(int size) {
    const Ctx ctx{Pack::Classic, 1};
    const Shader top = blockShader(ctx, 0, 0);
    const Shader side = blockShader(ctx, 1, 0);
    Image img(size, size);
    // The hexagon of the cube: centre c, edges to the upper right (ex), the
    // upper left (ez) and straight down (ey), in pixels.
    const float r = 0.48f * static_cast<float>(size);
    const float c = 0.5f * static_cast<float>(size);
    const float exX = r * 0.8660254f, exY = -r * 0.5f;
    const float ezX = -exX, ezY = exY;
    const float eyX = 0.0f, eyY = r;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            float red = 0, green = 0, blue = 0, alpha = 0;
            for (int sy = 0; sy < SUBSAMPLES; ++sy) {
                for (int sx = 0; sx < SUBSAMPLES; ++sx) {
                    const float px = static_cast<float>(x) + (static_cast<float>(sx) + 0.5f) / SUBSAMPLES - c;
                    const float py = static_cast<float>(y) + (static_cast<float>(sy) + 0.5f) / SUBSAMPLES - c;
                    float a = 0, b = 0;
                    Rgba col;
                    if (faceCoords(px, py, exX, exY, ezX, ezY, a, b))
                        col = shade(sampleTexel(top, a, b), TOP_LIGHT);
                    else if (faceCoords(px, py, exX, exY, eyX, eyY, a, b))
                        col = shade(sampleTexel(side, a, b), RIGHT_LIGHT);
                    else if (faceCoords(px, py, ezX, ezY, eyX, eyY, a, b))
                        col = shade(sampleTexel(side, 1.0f - a, b), LEFT_LIGHT);
                    else
                        continue;
                    red += col.r;
                    green += col.g;
                    blue += col.b;
                    alpha += 1.0f;
                }
            }
            if (alpha == 0.0f) continue;
            img.set(x, y, {red / alpha, green / alpha, blue / alpha, alpha / (SUBSAMPLES * SUBSAMPLES)});
        }
    }
    return img;
}

}  // namespace kw
