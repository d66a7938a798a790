// Linear-ish RGBA colours in floats for painting, and the few blends the
// painters need. Channels are 0..1; clamping happens only when a pixel is
// stored, so intermediate light can overshoot.
#pragma once

#include <algorithm>
#include <cstdint>

namespace kw {

struct Rgba {
    float r = 0.0f, g = 0.0f, b = 0.0f, a = 0.0f;
};

constexpr Rgba TRANSPARENT{0.0f, 0.0f, 0.0f, 0.0f};

inline Rgba hex(uint32_t rgb, float a = 1.0f) {
    return {static_cast<float>((rgb >> 16) & 255u) / 255.0f, static_cast<float>((rgb >> 8) & 255u) / 255.0f,
            static_cast<float>(rgb & 255u) / 255.0f, a};
}

inline Rgba mix(const Rgba& p, const Rgba& q, float t) {
    return {p.r + (q.r - p.r) * t, p.g + (q.g - p.g) * t, p.b + (q.b - p.b) * t, p.a + (q.a - p.a) * t};
}

// Scales the colour, not the alpha.
inline Rgba shade(const Rgba& c, float f) { return {c.r * f, c.g * f, c.b * f, c.a}; }

inline Rgba withAlpha(Rgba c, float a) {
    c.a = a;
    return c;
}

// Paints q over p with q's alpha.
inline Rgba over(const Rgba& p, const Rgba& q) {
    float a = q.a + p.a * (1.0f - q.a);
    if (a <= 0.0f) return TRANSPARENT;
    auto ch = [&](float pc, float qc) { return (qc * q.a + pc * p.a * (1.0f - q.a)) / a; };
    return {ch(p.r, q.r), ch(p.g, q.g), ch(p.b, q.b), a};
}

inline float clamp01(float v) { return std::min(1.0f, std::max(0.0f, v)); }

inline float smoothstep(float e0, float e1, float x) {
    float t = clamp01((x - e0) / (e1 - e0));
    return t * t * (3.0f - 2.0f * t);
}

}  // namespace kw
