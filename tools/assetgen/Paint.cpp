/*
 * Fills rectangles of an image by calling a shader once per output pixel, and supplies the
 * lighting, wrapping and distance helpers that shaders can build on. paintCell turns a grid
 * position into a rectangle and leaves the sampling to paintRect. The helpers keep no state.
 */
#include "Paint.h"

#include <algorithm>
#include <cmath>

namespace kw {

void paintRect(Image& img, const Ctx& ctx, int texelX, int texelY, int texelW, int texelH, const Shader& shader) {
    const int s = ctx.scale;
    const float inv = ctx.pixel();
    for (int py = 0; py < texelH * s; ++py) {
        for (int px = 0; px < texelW * s; ++px) {
            // The half pixel puts samples at pixel centres: the first x is 0.5 at scale 1 and
            // 0.125 at scale 4.
            float x = (static_cast<float>(px) + 0.5f) * inv;
            float y = (static_cast<float>(py) + 0.5f) * inv;
            img.set(texelX * s + px, texelY * s + py, shader(x, y));
        }
    }
}

void paintCell(Image& img, const Ctx& ctx, int row, int col, const Shader& shader) {
    paintRect(img, ctx, col * 16, row * 16, 16, 16, shader);
}

float relief(const std::function<float(float, float)>& height, float x, float y, float eps) {
    // Light from the upper left and somewhat in front of the face.
    const float lx = -0.55f, ly = -0.62f, lz = 0.56f;
    float dx = (height(x + eps, y) - height(x - eps, y)) / (2.0f * eps);
    float dy = (height(x, y + eps) - height(x, y - eps)) / (2.0f * eps);
    float len = std::sqrt(dx * dx + dy * dy + 1.0f);
    float d = (-dx * lx - dy * ly + lz) / len;
    // Dividing by lz makes flat ground exactly 1, and the floor keeps slopes turned from the light
    // from going black.
    return std::max(0.25f, d / lz);
}

float bevel(float lx, float ly, float w, float h, float width, float strength) {
    float lit = std::max(1.0f - lx / width, 1.0f - ly / width);
    float dark = std::max(1.0f - (w - lx) / width, 1.0f - (h - ly) / width);
    lit = clamp01(lit);
    dark = clamp01(dark);
    return 1.0f + strength * (lit - dark);
}

float wrap16(float v) {
    float m = std::fmod(v, 16.0f);
    return m < 0.0f ? m + 16.0f : m;
}

float segDist(float px, float py, float ax, float ay, float bx, float by) {
    float vx = bx - ax, vy = by - ay;
    // The floor avoids dividing by zero when both ends coincide; t is then 0 and the distance is
    // to that point.
    float t = ((px - ax) * vx + (py - ay) * vy) / std::max(1e-6f, vx * vx + vy * vy);
    t = clamp01(t);
    return std::hypot(px - (ax + t * vx), py - (ay + t * vy));
}

}  // namespace kw
