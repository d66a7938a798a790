// Column 8 sprites and the HUD icons. Shapes are measured in texels, so the
// high-definition map draws the same outlines with smoother edges.
#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Noise.h"
#include "Sprites.h"

namespace kw {

namespace {

// The grain changes quickly along x and slowly along y, where a gentle noise warp of up to 2 units
// bends it. The factor 3 must stay whole: moving x by 16 then shifts the lookup by 48, three full
// repeats, and the edges still match.
float grainOf(const Ctx& c, float x, float y, uint32_t seed) {
    return tileNoise1(seed, x * 3.0f + 2.0f * tileNoise(seed + 1, x, y, 2), c.fine() ? 32 : 16);
}

// A vertical wooden or metal board at column x.
Rgba boardColour(const Ctx& c, float x, float y, uint32_t seed) {
    if (c.space()) return shade(mix(hex(0x4a5468), hex(0x7a869c), grainOf(c, y, x, seed) * 0.4f + 0.3f), 1.0f);
    return shade(mix(hex(0x7a5430), hex(0xb07c48), 0.3f + 0.5f * grainOf(c, y, x, seed)), 1.0f);
}

// The early returns set the layering: the frame wins over the window and the window over the
// boards, while the handle is tested last and so replaces the board colour.
Rgba door(const Ctx& c, float x, float y, bool upper) {
    const uint32_t seed = 801;
    // Frame around the leaf; the seam between the halves is not framed.
    bool frame = x < 1.0f || x >= 15.0f || (upper && y < 1.0f) || (!upper && y >= 15.0f);
    Rgba frameCol = c.space() ? hex(0x2a3040) : hex(0x4a3018);
    if (frame) return shade(frameCol, x < 1.0f || y < 1.0f ? 1.2f : 0.85f);
    if (upper) {
        if (c.space()) {
            // The window is a clear disc of radius 3.6 inside a glowing ring one texel wide.
            float d = std::hypot(x - 8.0f, y - 7.0f);
            if (d < 3.6f) return TRANSPARENT;
            if (d < 4.6f) return hex(0x40e8ff);
        } else if (x >= 3.0f && x < 13.0f && y >= 3.0f && y < 12.0f) {
            // A cross of two bars splits the opening into four transparent panes.
            bool bar = (x >= 7.5f && x < 8.5f) || (y >= 7.0f && y < 8.0f);
            if (!bar) return TRANSPARENT;
            return hex(0x5a3a1c);
        }
    }
    Rgba col = boardColour(c, x, y + (upper ? 0.0f : 16.0f), seed);
    // Between the frame's sides lie 14 texels, which make four boards of 3.5. The seam width is
    // given in output pixels, so it gets finer as the scale grows.
    float lx = std::fmod(x - 1.0f, 3.5f);
    if (!c.space() && lx < c.pixel() * 1.01f) col = shade(col, 0.7f);
    if (c.space()) {
        if (!upper && y > 11.0f && y < 13.5f) {
            // x + y is constant along a diagonal, so this gives slanted stripes, 1.5 texels of
            // each colour.
            bool stripe = std::fmod(x + y + 16.0f, 3.0f) < 1.5f;
            col = stripe ? hex(0xffc020) : hex(0x141414);
        }
        // Comes after the stripes so that the centre gap runs through them.
        if (x >= 7.5f && x < 8.5f) col = hex(0x1a1e28);
    } else if (!upper && y >= 6.0f && y < 8.0f) {
        col = shade(col, 1.1f);  // cross brace
    }
    // Handle near the top of the lower half.
    if (!upper && std::hypot(x - 12.5f, y - 2.5f) < 1.0f) return c.space() ? hex(0x40e8ff) : hex(0xd8c060);
    return col;
}

}  // namespace

Shader doorUpper(const Ctx& c) {
    // Captures the context by value, so the shader stays valid after the caller's Ctx is gone.
    return [c](float x, float y) { return door(c, x, y, true); };
}

Shader doorLower(const Ctx& c) {
    return [c](float x, float y) { return door(c, x, y, false); };
}

Shader ladder(const Ctx& c) {
    return [c](float x, float y) {
        Rgba wood = c.space() ? hex(0x7a869c) : hex(0x9a6e3c);
        bool rail = (x >= 2.0f && x < 4.0f) || (x >= 12.0f && x < 14.0f);
        // Rungs repeat every 4 texels, starting at y = 1, 5, 9 and 13. As 4 divides 16, the
        // spacing carries on across stacked ladders.
        float ly = std::fmod(y, 4.0f);
        bool rung = x >= 2.0f && x < 14.0f && ly >= 1.0f && ly < 2.5f;
        // Tested before the rungs, so the rails cover the rung ends.
        if (rail) {
            float lx = x < 8.0f ? x - 2.0f : x - 12.0f;
            return shade(wood, lx < 0.75f ? 1.2f : (lx > 1.4f ? 0.75f : 1.0f));
        }
        if (rung) {
            Rgba col = c.space() ? hex(0x40e8ff) : wood;
            return shade(col, ly < 1.5f ? 1.15f : 0.85f);
        }
        return TRANSPARENT;
    };
}

Shader lightSprite(const Ctx& c) {
    return [c](float x, float y) {
        if (c.space()) {
            // A glowing crystal on a short metal post.
            if (x >= 6.5f && x < 9.5f && y >= 11.0f) return shade(hex(0x6a768a), x < 7.5f ? 1.25f : 0.9f);
            // A diamond reaching 3 texels sideways and 5 up and down from (8, 6). Its lower tip at
            // y = 11 meets the top of the post, and d also serves as the blend from pale core to
            // blue rim.
            float d = std::fabs(x - 8.0f) / 3.0f + std::fabs(y - 6.0f) / 5.0f;
            if (d < 1.0f) return mix(hex(0xe8ffff), hex(0x30c8ff), d);
            return TRANSPARENT;
        }
        // Tested before the flame, which reaches down to y = 8.2, so the stick hides the flame's
        // foot from y = 7.
        if (x >= 7.0f && x < 9.0f && y >= 7.0f) return shade(hex(0x6a4420), x < 8.0f ? 1.2f : 0.85f);
        float dx = (x - 8.0f) / 2.6f, dy = (y - 4.6f) / 3.6f;
        // At y = 4.6 the narrowing factor below is 1, so the two formulas agree there and the
        // outline has no step.
        float d = dx * dx + dy * dy;
        // The flame narrows upwards.
        if (y < 4.6f) d = dx * dx * (1.0f + (4.6f - y) * 0.3f) + dy * dy;
        if (d < 1.0f) return mix(hex(0xfff8d0), d < 0.35f ? hex(0xffe060) : hex(0xff7a10), smoothstep(0.1f, 0.9f, d));
        return TRANSPARENT;
    };
}

Shader glassPane(const Ctx& c) {
    return [c](float x, float y) {
        // Distance to the nearest side of the cell, which gives frame and rim an even width all
        // round.
        float edge = std::min(std::min(x, 16.0f - x), std::min(y, 16.0f - y));
        Rgba frame = c.space() ? hex(0x30384a) : hex(0xd8e4ea);
        if (edge < 1.0f) return shade(frame, x < 1.0f || y < 1.0f ? 1.1f : 0.8f);
        Rgba pane = c.space() ? hex(0xa070ff, 0.6f) : hex(0xb4dcec, 0.6f);
        // Two diagonal glints near the top-left corner.
        float d = x + y;
        float w = c.fine() ? 0.6f : 1.0f;
        if ((d > 6.0f && d < 6.0f + w) || (d > 8.0f && d < 8.0f + w * 1.6f))
            pane = withAlpha(mix(pane, hex(0xffffff), 0.7f), 0.75f);
        // Comes after the glints, so the inner rim is drawn over them.
        if (c.space() && edge < 1.6f) pane = withAlpha(hex(0xd0a0ff), 0.7f);
        return pane;
    };
}

Shader flower(const Ctx& c) {
    return [c](float x, float y) {
        Rgba stem = c.space() ? hex(0x3a2a5a) : hex(0x3a7a28);
        // Tested first, so the stem covers the leaves and the petals below y = 6. The yellow heart
        // ends at 5.8 and stays whole.
        if (std::fabs(x - 8.0f) < 0.6f && y >= 6.0f) return stem;
        // Each leaf is an ellipse 2.6 texels long to either side, sheared by half a texel per
        // texel so that its outer end hangs lower than the end at the stem.
        float leafL = std::hypot((x - 5.5f) / 2.6f, (y - 11.0f + (x - 5.5f) * 0.5f) / 1.0f);
        float leafR = std::hypot((x - 10.5f) / 2.6f, (y - 12.5f - (x - 10.5f) * 0.5f) / 1.0f);
        if (leafL < 1.0f || leafR < 1.0f) return shade(stem, leafL < 1.0f ? 1.25f : 0.95f);
        float dx = x - 8.0f, dy = y - 4.5f;
        float r = std::hypot(dx, dy);
        float a = std::atan2(dy, dx);
        if (c.space()) {
            // A glowing bulb with a pale halo of hairs.
            if (r < 2.6f) return mix(hex(0xffffff), hex(0x30f0e0), r / 2.6f);
            // The sine crosses zero 12 times in a full turn, which gives 12 thin hairs.
            if (r < 4.0f && std::fabs(std::sin(a * 6.0f)) < 0.25f) return hex(0xb060ff);
            return TRANSPARENT;
        }
        // The cosine's absolute value repeats every 72 degrees, making five petals with a radius
        // between 2.6 and 4. Five repeats fill the turn exactly, so no seam shows where the angle
        // jumps from 180 to -180.
        float petal = 2.6f + 1.4f * std::fabs(std::cos(a * 2.5f));
        if (r < 1.3f) return hex(0xffd040);
        if (r < petal) return shade(hex(0xd42a3a), 1.15f - 0.2f * (dx + dy) / petal);
        return TRANSPARENT;
    };
}

Shader plant(const Ctx& c) {
    return [c](float x, float y) {
        // Blades as bent strokes from the foot of the sprite.
        static const float BLADES[][4] = {{8, 2, -1.5f, 0}, {5, 5, 1.0f, 1},   {11, 4, -1.0f, 2},
                                          {3, 8, 1.5f, 3},  {13, 7, -1.5f, 4}, {9.5f, 6, 0.5f, 5}};
        // The first three values of a row are the tip's x and y and the sideways bend. The first
        // blade that covers the point wins, so earlier rows lie in front.
        for (const auto& b : BLADES) {
            float topX = b[0], topY = b[1], bend = b[2];
            // The feet gather near the middle: a tip at x = 13 has its foot at 9.25.
            float footX = 8.0f + (topX - 8.0f) * 0.25f;
            if (y < topY || y > 16.0f) continue;
            // Runs from 0 at the foot to 1 at the tip. Each tip lies above y = 16, so the divisor
            // is not zero.
            float t = (16.0f - y) / (16.0f - topY);
            // The bend term is zero at foot and tip and largest halfway up, where it shifts the
            // blade by half of `bend`.
            float cx = footX + (topX - footX) * t + bend * t * (1.0f - t) * 2.0f;
            float width = 0.9f * (1.0f - t) + 0.35f;
            if (std::fabs(x - cx) < width) {
                Rgba col = c.space() ? mix(hex(0x4a1a6a), hex(0xff60d0), t) : mix(hex(0x2a5a1a), hex(0x8ac44a), t);
                if (c.space() && t > 0.85f) col = hex(0xffd0ff);
                return shade(col, x < cx ? 1.1f : 0.9f);
            }
        }
        return TRANSPARENT;
    };
}

Shader crosshair(const Ctx& c) {
    return [c](float x, float y) {
        // A one-texel cross, five texels to each side of texel (7, 7).
        float cx = 7.5f, cy = 7.5f, half = 0.5f, arm = 5.5f;
        bool core = (std::fabs(x - cx) < half && std::fabs(y - cy) < arm) ||
                    (std::fabs(y - cy) < half && std::fabs(x - cx) < arm);
        if (core) return hex(0xffffff);
        // The outline is half a texel wide on finer maps and a full texel otherwise. It is tested
        // after the core, so the white cross stays on top.
        float o = half + (c.fine() ? 0.5f : 1.0f);
        bool rim = (std::fabs(x - cx) < o && std::fabs(y - cy) < arm + 0.5f) ||
                   (std::fabs(y - cy) < o && std::fabs(x - cx) < arm + 0.5f);
        if (rim) return hex(0x000000, 0.55f);
        return TRANSPARENT;
    };
}

Shader cartIcon(const Ctx& c) {
    return [c](float x, float y) {
        Rgba body = c.space() ? hex(0x5a6a88) : hex(0x7a7c80);
        // Wheels (or hover pads) first: they sit in front of the body.
        for (float wx : {4.5f, 11.5f}) {
            float d = std::hypot(x - wx, y - 13.0f);
            if (c.space()) {
                if (std::fabs(x - wx) < 2.2f && y >= 12.5f && y < 14.0f) return hex(0x40e8ff);
            } else if (d < 2.1f) {
                return d < 0.8f ? hex(0xb0b0b0) : hex(0x2a2a2c);
            }
        }
        if (y >= 4.0f && y < 12.0f) {
            // The sides lean inwards going down: the body spans x = 1 to 15 at y = 4 and nearly 3
            // to 13 at y = 12.
            float inset = (y - 4.0f) * 0.25f;
            if (x >= 1.0f + inset && x < 15.0f - inset) {
                if (y < 5.5f) return shade(body, 1.3f);
                // Darkens evenly from full brightness below the rim to 0.75 at the bottom.
                float l = 1.0f - 0.25f * (y - 5.5f) / 6.5f;
                if (std::fabs(x - 8.0f) < 0.5f && !c.space()) l *= 0.7f;
                if (c.space() && y >= 8.0f && y < 9.0f) return hex(0xff40c0);
                for (float rx : {3.0f, 13.0f}) {
                    if (std::hypot(x - rx, y - 7.0f) < 0.8f) return shade(body, 1.4f);
                }
                return shade(body, l);
            }
        }
        return TRANSPARENT;
    };
}

Shader fenceIcon(const Ctx& c) {
    return [c](float x, float y) {
        Rgba wood = c.space() ? hex(0x6a768a) : hex(0x8a6034);
        bool post = (x >= 2.0f && x < 5.0f && y >= 1.0f) || (x >= 11.0f && x < 14.0f && y >= 1.0f);
        bool bar = (y >= 4.0f && y < 6.0f) || (y >= 10.0f && y < 12.0f);
        // Tested before the bars, so the bars seem to pass behind the posts.
        if (post) {
            float lx = x < 8.0f ? x - 2.0f : x - 11.0f;
            Rgba col = shade(wood, lx < 1.0f ? 1.2f : (lx >= 2.0f ? 0.75f : 1.0f));
            if (y < 2.0f) col = shade(col, 1.15f);
            return col;
        }
        if (bar) {
            Rgba col = c.space() ? hex(0x40e8ff) : shade(wood, 0.95f);
            // The bars start at y = 4 and y = 10, six apart, so both give remainders from 4 to 6:
            // the upper texel is lit and the lower one shaded.
            return shade(col, std::fmod(y, 6.0f) < 5.0f ? 1.1f : 0.8f);
        }
        return TRANSPARENT;
    };
}

}  // namespace kw
