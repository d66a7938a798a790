// The two animal kinds' box faces. Classic: a pink pig (kind 0) and a
// black-and-white cow (kind 1). Space: a green three-eyed grazer and a
// violet one-eyed furball. All opaque: they are faces of solid boxes.
#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Noise.h"
#include "Sprites.h"

namespace kw {

namespace {

// Gives the bare coat at a point, before features are added. Body, back and face shaders start
// from it, so the sides of one animal share one coat. Kind 0 is handled first; other values fall
// through to the second animal.
Rgba hide(const Ctx& c, int kind, float x, float y) {
    if (kind == 0) {
        Rgba skin = c.space() ? hex(0x4aa040) : hex(0xe8a0a0);
        Rgba col = shade(skin, 0.9f + 0.18f * tileFbm(c.space() ? 611 : 601, x, y, 4, c.maxFreq()));
        if (c.space()) {
            CellHit h = tileCells(612, x, y, 3, 0.8f);
            if (h.f1 < 1.1f) col = mix(col, hex(0xd8ff60), 0.85f);
        }
        return col;
    }
    if (c.space()) {
        // Striped fur.
        float f = tileNoise1(621, x * 2.0f + 3.0f * tileNoise(622, x, y, 2), c.fine() ? 64 : 16);
        Rgba col = mix(hex(0x4a2070), hex(0x9a50d0), f);
        // Dark bands repeat every 5 texels down y, bent by the noise. With noise at 0.5 the sum is
        // y + 1, so a band runs from y = 4 to y = 5.2.
        if (std::fmod(y + 2.0f * tileNoise(623, x, y, 2), 5.0f) < 1.2f) col = shade(col, 0.6f);
        return col;
    }
    bool patch = tileFbm(634, x, y, 2, std::min(16, c.maxFreq()), 0.45f) > 0.58f;
    Rgba col = patch ? hex(0x2a2624) : hex(0xf0ece6);
    return shade(col, 0.92f + 0.12f * tileFbm(633, x, y, 8, c.maxFreq()));
}

// Draws one round eye with a highlight towards its upper left. Callers test hit, not the colour,
// since a miss returns TRANSPARENT. hit is rewritten on each call, so one variable can serve a
// whole loop.
Rgba eye(const Ctx& c, float x, float y, float ex, float ey, float r, bool& hit) {
    float d = std::hypot(x - ex, y - ey);
    hit = d < r;
    if (!hit) return TRANSPARENT;
    if (std::hypot(x - (ex - r * 0.35f), y - (ey - r * 0.35f)) < r * 0.35f) return hex(0xffffff);
    return c.space() ? hex(0x101010) : hex(0x1a1414);
}

}  // namespace

Shader animalBody(const Ctx& c, int kind) {
    return [c, kind](float x, float y) { return hide(c, kind, x, y); };
}

Shader animalBack(const Ctx& c, int kind) {
    return [c, kind](float x, float y) {
        Rgba col = hide(c, kind, x, y);
        if (kind == 0 && !c.space()) {
            // A curly tail in the middle.
            float r = std::hypot(x - 8.0f, y - 7.0f);
            float a = std::atan2(y - 7.0f, x - 8.0f);
            // The angle term winds rings into a spiral: one turn changes a * 0.45 by about 2.83,
            // close to the 2.8 period, so the arms nearly join where atan2 jumps. Adding 20 keeps
            // fmod's input positive.
            float spiral = std::fmod(r - a * 0.45f + 20.0f, 2.8f);
            if (r < 3.0f && spiral < 1.0f) return shade(hex(0xd07c84), 1.1f - 0.1f * (x - 8.0f));
            return col;
        }
        if (kind == 0) {
            // Spines down the back.
            float lx = std::fabs(x - 8.0f);
            float ly = std::fmod(y, 4.0f);
            if (lx < 2.0f - ly * 0.5f) return shade(hex(0xd8ff60), 1.1f - 0.15f * (x - 8.0f));
            return col;
        }
        // A tail down the middle with a tuft at its end.
        if (std::fabs(x - 8.0f) < 0.7f && y > 4.0f && y < 12.0f) return c.space() ? hex(0x2a103a) : hex(0x3a3430);
        // The tuft reaches up to y = 10.9, but the shaft test above has already returned as far as
        // y = 12, so the shaft shows on top.
        if (std::hypot(x - 8.0f, y - 12.5f) < 1.6f) return c.space() ? hex(0xe0a0ff) : hex(0x2a2624);
        return col;
    };
}

// Each feature returns as soon as it matches, so the order of the tests is the drawing order,
// front to back; the bare coat is what remains.
Shader animalFace(const Ctx& c, int kind) {
    return [c, kind](float x, float y) {
        Rgba col = hide(c, kind, x, y);
        bool hit = false;
        if (c.space()) {
            if (kind == 0) {
                for (float ex : {4.0f, 8.0f, 12.0f}) {
                    Rgba e = eye(c, x, y, ex, ex == 8.0f ? 4.5f : 6.0f, 1.6f, hit);
                    if (hit) return e;
                    // Neighbouring eyes are about 4.27 texels apart, more than a rim plus an eye
                    // (2.3 + 1.6 = 3.9), so a rim tested first can't cover the next eye.
                    if (std::hypot(x - ex, y - (ex == 8.0f ? 4.5f : 6.0f)) < 2.3f) return hex(0xf0ffe0);
                }
                if (y > 10.5f && y < 12.0f && x > 4.0f && x < 12.0f) return hex(0x1a3a10);
                return col;
            }
            Rgba e = eye(c, x, y, 8.0f, 7.0f, 3.0f, hit);
            if (hit) return std::hypot(x - 8.0f, y - 7.0f) < 1.6f ? e : hex(0xffd040);
            if (std::hypot(x - 8.0f, y - 7.0f) < 4.0f) return hex(0xf8f0ff);
            if (y > 12.0f && y < 13.2f && std::fabs(x - 8.0f) < 3.0f) return hex(0x200830);
            return col;
        }
        if (kind == 0) {
            for (float ex : {4.5f, 11.5f}) {
                Rgba e = eye(c, x, y, ex, 6.0f, 1.3f, hit);
                if (hit) return e;
            }
            // Snout with two nostrils.
            if (x >= 4.5f && x < 11.5f && y >= 9.0f && y < 13.5f) {
                if (std::hypot(x - 6.5f, y - 11.2f) < 0.9f || std::hypot(x - 9.5f, y - 11.2f) < 0.9f)
                    return hex(0x8a4450);
                return shade(hex(0xf4b4b4), y < 10.0f ? 1.08f : 0.98f);
            }
            if (y < 2.5f && (x < 4.0f || x > 12.0f)) return shade(col, 0.8f);
            return col;
        }
        // Cow: white blaze, horns, dark eyes, pink muzzle.
        if (y < 2.0f && (x < 3.0f || x > 13.0f)) return hex(0xe8dcc0);
        // Changes col instead of returning, so eyes and muzzle are still drawn over the blaze. Its
        // half-width shrinks from 2.5 at y = 0 to 1.6 near y = 9.
        if (std::fabs(x - 8.0f) < 2.5f - y * 0.1f && y < 9.0f) col = hex(0xf4f0ea);
        for (float ex : {4.5f, 11.5f}) {
            Rgba e = eye(c, x, y, ex, 6.0f, 1.2f, hit);
            if (hit) return e;
        }
        if (y >= 10.0f && y < 15.0f && x >= 3.5f && x < 12.5f) {
            if (std::hypot(x - 6.0f, y - 12.5f) < 0.8f || std::hypot(x - 10.0f, y - 12.5f) < 0.8f) return hex(0x6a3838);
            return shade(hex(0xe8a8a0), y < 11.0f ? 1.08f : 0.96f);
        }
        return col;
    };
}

}  // namespace kw
