// The igniter and explosive blocks (pictures rather than materials, yet
// opaque like every block) and the menu button.
#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Noise.h"
#include "Sprites.h"

namespace kw {

Shader igniter(const Ctx& c) {
    const GroundLook bg = c.space() ? GroundLook{hex(0x14161e), hex(0x262a38), 4, 0.4f, 0.05f, 701}
                                    : GroundLook{hex(0x3a3430), hex(0x544a42), 4, 0.4f, 0.05f, 701};
    Shader back = ground(c, bg);
    return [c, back](float x, float y) {
        if (c.space()) {
            // A plasma lighter: metal grip, emitter and an arc of plasma.
            if (x >= 9.0f && x < 13.0f && y >= 7.0f && y < 15.0f) return shade(hex(0x6a7488), x < 10.0f ? 1.3f : 0.9f);
            if (x >= 8.0f && x < 14.0f && y >= 5.0f && y < 7.0f) return hex(0xa0aabc);
            // Distance from a ring of radius 3.5 around (6, 6): under 0.6 is the pale core, under
            // 1.3 the violet halo, and the limits on y cut off the bottom of the ring.
            float arc = std::fabs(std::hypot(x - 6.0f, y - 6.0f) - 3.5f);
            if (arc < 0.6f && y < 7.5f) return hex(0xe0ffff);
            if (arc < 1.3f && y < 8.0f) return hex(0xb050ff);
            return back(x, y);
        }
        // The flint: an angular grey shard on the left.
        float fx = x - 4.5f, fy = y - 10.0f;
        // The first test is a diamond reaching about 2.9 sideways and 4.7 up and down from its
        // centre; the second slices off the right corner, which makes the shard uneven.
        if (std::fabs(fx) * 0.9f + std::fabs(fy) * 0.55f < 2.6f && fx + fy * 0.3f < 2.2f) {
            return shade(hex(0x8a8a86), 1.0f - 0.12f * (fx + fy) + 0.06f * tileNoise(702, x, y, 16));
        }
        // The steel: a C-shaped striker on the right.
        float r = std::hypot(x - 11.5f, y - 10.0f);
        // A ring from radius 2 to 3.5, open on the left because x must exceed 9.5.
        if (r > 2.0f && r < 3.5f && x > 9.5f) return shade(hex(0x6a6e78), y < 10.0f ? 1.3f : 0.85f);
        // Sparks between them, scattered upwards.
        static const float SPARKS[][3] = {{7.5f, 6.5f, 1.0f}, {6.0f, 4.0f, 0.7f},  {9.0f, 3.5f, 0.7f},
                                          {8.0f, 8.5f, 0.6f}, {10.0f, 5.5f, 0.5f}, {4.5f, 5.8f, 0.5f}};
        for (const auto& s : SPARKS) {
            // Sums of absolute offsets give diamonds: the third entry is the size of the core, and
            // the halo reaches 0.8 further.
            float d = std::fabs(x - s[0]) + std::fabs(y - s[1]);
            if (d < s[2]) return hex(0xfff6c0);
            if (d < s[2] + 0.8f) return hex(0xffa020);
        }
        return back(x, y);
    };
}

Shader explosive(const Ctx& c) {
    return [c](float x, float y) {
        if (c.space()) {
            // A hazard-striped canister with a glowing core window.
            float edge = std::min(std::min(x, 16.0f - x), std::min(y, 16.0f - y));
            if (edge < 1.0f) return hex(0x1a1c22);
            if (y < 4.0f || y >= 12.0f) {
                // Diagonal stripes that repeat every four texels of x + y, two for each colour.
                bool stripe = std::fmod(x + y, 4.0f) < 2.0f;
                return stripe ? hex(0xffc020) : hex(0x181818);
            }
            float d = std::hypot(x - 8.0f, y - 8.0f);
            if (d < 2.6f) return mix(hex(0xffe0d0), hex(0xff2a10), d / 2.6f);
            if (d < 3.2f) return hex(0x0a0a0c);
            return shade(hex(0x4a5060), 1.1f - 0.02f * (x + y));
        }
        // Four sticks of explosive wrapped in red paper with a label band.
        float lx = std::fmod(x, 4.0f);
        float l = lx < 1.0f ? 1.2f : (lx >= 3.0f ? 0.7f : 1.0f);
        // Coarse packs step through three tones per stick; with finer pixels a slope from 1.25 to
        // 0.70 looks round.
        if (c.fine()) l = 1.25f - 0.55f * (lx / 4.0f);
        if (y >= 6.0f && y < 10.0f) {
            Rgba band = hex(0xe8dcc0);
            // Texel centres 5.5, 7.5 and 9.5 pass the tests on x, which leaves three dashes on the
            // band.
            bool mark = std::fabs(x - 8.0f) < 3.5f && std::fabs(y - 8.0f) < 1.0f && std::fmod(x + 0.5f, 2.0f) < 1.0f;
            return shade(mark ? hex(0x201a18) : band, l);
        }
        Rgba paper = mix(hex(0xa8201a), hex(0xd0382a), tileNoise(711, x, y, 16));
        return shade(paper, l);
    };
}

Shader menuButton(const Ctx& c) {
    return [c](float x, float y) {
        const float w = 64.0f, h = 16.0f;
        // This face is 64 by 16, and edge is the distance to its nearest side, so the frames below
        // are even all round.
        float edge = std::min(std::min(x, w - x), std::min(y, h - y));
        if (c.space()) {
            if (edge < 1.0f) return hex(0x060814);
            if (edge < 2.0f) return shade(hex(0x30d8ff), x < 2.0f || y < 2.0f ? 1.15f : 0.8f);
            Rgba face = mix(hex(0x1c2650), hex(0x0c1230), y / h);
            // Darkens the first quarter of each texel row, a line too thin to draw with one pixel
            // per texel.
            float scan = c.fine() && std::fmod(y, 1.0f) < 0.25f ? 0.92f : 1.0f;
            return shade(face, scan);
        }
        if (edge < 1.0f) return hex(0x141414);
        Rgba face = mix(hex(0x5a6a7e), hex(0x34404e), y / h);
        face = shade(face, 0.94f + 0.1f * tileFbm(721, std::fmod(x, 16.0f), y, 4, c.maxFreq()));
        // Shifted by one and shrunk by two, so the bevel starts inside the dark outline.
        return shade(face, bevel(x - 1.0f, y - 1.0f, w - 2.0f, h - 2.0f, c.fine() ? 1.5f : 1.0f, 0.3f));
    };
}

}  // namespace kw
