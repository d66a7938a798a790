// Made materials: boards, bricks, metal, cloth, tiles, panels. Joints fall
// on the cell's edges or repeat inside it, so faces tile.
#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Noise.h"

namespace kw {

namespace {

constexpr float PI = 3.14159265f;

// One random value from -1 to 1 per texel, or per half texel when fine. The mask wraps the grid:
// in a plain map x = 16.3 reads column 0 and x = -0.5 reads column 15. It works because 16 * k is
// a power of two.
float jitter(uint32_t seed, const Ctx& c, float x, float y) {
    int k = c.fine() ? 2 : 1;
    int i = static_cast<int>(std::floor(x * k)) & (16 * k - 1);
    int j = static_cast<int>(std::floor(y * k)) & (16 * k - 1);
    return hashUnit(seed, static_cast<uint32_t>(i), static_cast<uint32_t>(j), 55u) * 2.0f - 1.0f;
}

// Width of a joint line: one texel in the plain maps, thinner when fine.
float joint(const Ctx& c) { return c.fine() ? 0.75f : 1.0f; }

}  // namespace

Shader planks(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        // Wrapping comes first because the integer casts below round towards zero, which equals
        // floor only for values that aren't negative.
        x = wrap16(x);
        y = wrap16(y);
        const float boardH = 4.0f;
        int board = static_cast<int>(y / boardH);
        float ly = y - board * boardH;
        float seam = std::floor(hashUnit(seed, static_cast<uint32_t>(board)) * 16.0f);
        // Measures x from this board's own seam, going round the cell: seam 5 and x = 2 give 13.
        // Adding 16 keeps fmod's input from going negative.
        float lx = std::fmod(x - seam + 16.0f, 16.0f);
        Rgba base = mix(dark, light, 0.35f + 0.4f * hashUnit(seed, static_cast<uint32_t>(board), 1u));
        // The input follows y, with a little noise to make it waver, so the grain runs along the
        // board. The board number enters the seed so that grain doesn't carry on from one board to
        // the next.
        float grain = tileNoise1(seed + static_cast<uint32_t>(board) * 7u,
                                 y * 4.0f + 3.0f * tileNoise(seed + 3, x, y, 2), c.fine() ? 64 : 16);
        Rgba col = shade(base, 0.85f + 0.25f * grain);
        if (c.fine() && std::fabs(std::sin((ly + 1.5f * tileNoise(seed + 9, x, y, 4)) * PI * 2.0f)) < 0.15f)
            col = shade(col, 0.88f);
        float j = joint(c);
        if (ly >= boardH - j || lx < j * 0.9f) return shade(dark, 0.55f);
        return shade(col, bevel(lx, ly, 16.0f, boardH - j, j, 0.12f) * (1.0f + 0.04f * jitter(seed, c, x, y)));
    };
}

Shader bricks(const Ctx& c, Rgba mortar, Rgba dark, Rgba light, int w, int h, uint32_t seed) {
    return [c, mortar, dark, light, w, h, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        int row = static_cast<int>(y) / h;
        // Odd courses slide by half a brick. With w = 8 and h = 4, the point (13, 5) lies in row
        // 1: sx = 17 mod 16 = 1, so it is in brick 0 at lx = 1. A brick cut by the cell's right
        // edge thus keeps its index, and so its colour, when it continues on the left.
        float shift = (row % 2) ? w / 2.0f : 0.0f;
        float sx = std::fmod(x + shift, 16.0f);
        int colIdx = static_cast<int>(sx) / w;
        float lx = sx - colIdx * w, ly = y - row * h;
        float j = joint(c);
        if (lx >= w - j || ly >= h - j) {
            return shade(mortar, 0.9f + 0.2f * tileNoise(seed + 1, x, y, 16));
        }
        uint32_t id = hashInts(seed, static_cast<uint32_t>(row), static_cast<uint32_t>(colIdx));
        Rgba col = mix(dark, light, hashUnit(id, 1u));
        col = shade(col, 0.88f + 0.24f * tileFbm(seed + 2, x, y, 8, c.maxFreq()));
        return shade(col, bevel(lx, ly, w - j, h - j, j, 0.16f) * (1.0f + 0.05f * jitter(seed, c, x, y)));
    };
}

Shader metalBlock(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        float brush = tileNoise1(seed, y * (c.fine() ? 4.0f : 1.0f), c.fine() ? 64 : 16);
        // A diagonal band of light, strongest where x + y = 12 and fading over 5 on each side of
        // that sum: 14.5 gives 0.5 and 17 gives 0.
        float sheen = clamp01(1.0f - std::fabs((x + y) - 12.0f) / 5.0f);
        Rgba col = mix(dark, light, 0.35f + 0.25f * brush + 0.35f * sheen);
        float j = joint(c);
        // The light edge is tested before the dark one, so the top-right and bottom-left corners
        // come out light.
        if (x < j || y < j) return shade(light, 1.08f);
        if (x > 16.0f - j || y > 16.0f - j) return shade(dark, 0.7f);
        return shade(col, bevel(x, y, 16.0f, 16.0f, 2.0f, 0.1f));
    };
}

Shader rivetedPanel(const Ctx& c, Rgba dark, Rgba light, Rgba rivet, uint32_t seed) {
    return [c, dark, light, rivet, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        // Rivets every 4.5 texels along a frame 2 texels in from the rim.
        static const float spots[] = {2.5f, 8.0f, 13.5f};
        // A 3 x 3 grid with 5.5 texels between centres, less the middle one, leaves eight rivets.
        // They return before the panel's own colour is worked out.
        for (float sx : spots) {
            for (float sy : spots) {
                if (sx == 8.0f && sy == 8.0f) continue;
                float dx = x - sx, dy = y - sy;
                float r = 1.15f;
                if (dx * dx + dy * dy < r * r) {
                    // Light falls from the upper left: the factor is 1 at the centre, about 1.64
                    // at the upper-left rim and 0.36 at the lower-right one.
                    float l = 1.0f - 0.45f * (dx + dy) / r;
                    return shade(rivet, l);
                }
                if (dx * dx + dy * dy < (r + 0.5f) * (r + 0.5f) && dx + dy > 0.0f) return shade(dark, 0.6f);
            }
        }
        float n = tileFbm(seed, x, y, 4, c.maxFreq());
        Rgba col = mix(dark, light, 0.4f + 0.3f * n);
        if (c.fine()) {
            // Hairline scratches.
            float s = std::fabs(std::sin((x * 0.7f + y * 1.3f) * PI * 0.9f + 5.0f * tileNoise(seed + 2, x, y, 4)));
            if (s < 0.02f && tileNoise(seed + 3, x, y, 8) > 0.6f) col = shade(col, 1.2f);
        }
        return shade(col, bevel(x, y, 16.0f, 16.0f, joint(c), 0.3f) * (1.0f + 0.03f * jitter(seed, c, x, y)));
    };
}

Shader cloth(const Ctx& c, Rgba base, uint32_t seed) {
    return [c, base, seed](float x, float y) {
        float n = tileFbm(seed, x, y, 4, c.maxFreq());
        // The weave repeats once per texel, too fine for the plain maps, so it is left at zero
        // there. Whole periods fit into 16 texels, so it meets itself at the cell's edges.
        float weave = c.fine() ? 0.05f * std::sin((x + y) * PI * 2.0f) * std::sin((x - y) * PI * 2.0f) : 0.0f;
        return shade(base, 0.86f + 0.22f * n + weave + 0.05f * jitter(seed, c, x, y));
    };
}

Shader checker(const Ctx& c, Rgba a, Rgba b, int tiles, uint32_t seed) {
    return [c, a, b, tiles, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        float size = 16.0f / tiles;
        int i = static_cast<int>(x / size), j = static_cast<int>(y / size);
        // The tile count must be even for the colours to keep alternating across the cell's edge.
        // The top-left square has i + j = 0 and takes b.
        Rgba col = ((i + j) % 2) ? a : b;
        col = shade(col, 0.93f + 0.1f * tileFbm(seed, x, y, 8, c.maxFreq()));
        float lx = x - i * size, ly = y - j * size;
        return shade(col, bevel(lx, ly, size, size, joint(c), 0.15f));
    };
}

Shader roofTiles(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        const float rowH = 4.0f;
        int row = static_cast<int>(y / rowH);
        float shift = (row % 2) ? 2.0f : 0.0f;
        float sx = std::fmod(x + shift, 16.0f);
        int idx = static_cast<int>(sx / 4.0f);
        float lx = sx - idx * 4.0f - 2.0f, ly = y - row * rowH;
        // Rounded lower edge: a tile's bottom bulges down by one texel.
        float bottom = rowH - 1.0f + std::sqrt(std::max(0.0f, 1.0f - (lx * lx) / 4.0f));
        Rgba col = mix(dark, light, hashUnit(seed, static_cast<uint32_t>(row), static_cast<uint32_t>(idx)));
        col = shade(col, 1.1f - 0.25f * ly / rowH - 0.1f * lx / 2.0f);
        // The bottom edge lies at ly = 4 in the tile's middle and at 3 on its sides, so with a
        // joint of 1 the dark line starts at 3 and 2. It replaces the shaded colour and must come
        // after it.
        if (ly > bottom - joint(c)) col = shade(dark, 0.55f);
        return shade(col, 1.0f + 0.04f * jitter(seed, c, x, y));
    };
}

Shader lamp(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        CellHit hit = tileCells(seed, x, y, 4, 0.8f);
        float glow = clamp01(1.0f - hit.f1 / 3.0f);
        Rgba col = mix(dark, light, glow * (0.6f + 0.4f * hashUnit(hit.id, 1u)));
        // The two nearest distances become almost equal where cells meet, so a small difference
        // marks the border. This overrides the glow, which would otherwise run across it.
        if (hit.f2 - hit.f1 < (c.fine() ? 0.35f : 0.6f)) col = shade(dark, 0.8f);
        return shade(col, 1.0f + 0.05f * jitter(seed, c, x, y));
    };
}

Shader straw(const Ctx& c, Rgba dark, Rgba light, Rgba band, uint32_t seed) {
    return [c, dark, light, band, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        if (std::fabs(y - 8.0f) < 1.0f) return shade(band, 1.0f - 0.2f * (y - 7.0f));
        // The noise shifts x by up to 1.2 texels either way. It bends stalks that would otherwise
        // stand dead straight, since tileNoise1 is given nothing else that changes with y.
        float f = tileNoise1(seed, x + 0.6f * (tileNoise(seed + 1, x, y, 4) - 0.5f) * 4.0f, c.fine() ? 64 : 16);
        Rgba col = mix(dark, light, f);
        return shade(col, 1.0f + 0.06f * jitter(seed, c, x, y));
    };
}

Shader spotted(const Ctx& c, Rgba base, Rgba spot, uint32_t seed) {
    return [c, base, spot, seed](float x, float y) {
        CellHit hit = tileCells(seed, x, y, 3, 0.8f);
        // The radius comes from the cell's id and not from the point, so a spot keeps one size
        // throughout, between 1.4 and 2.3 texels.
        float r = 1.4f + 0.9f * hashUnit(hit.id, 1u);
        Rgba col = shade(base, 0.9f + 0.15f * tileFbm(seed + 1, x, y, 4, c.maxFreq()));
        if (hit.f1 < r) col = shade(spot, 1.0f - 0.12f * ((x - hit.cx) + (y - hit.cy)) / r);
        return col;
    };
}

Shader treadPlate(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        // A height function handed whole to relief, which shades from it. Adding 16 keeps the fmod
        // and grid terms positive for points a little outside the cell.
        auto h = [&](float u, float v) {
            // Raised lozenges alternating in direction on a 4-texel grid.
            float fu = std::fmod(u + 16.0f, 4.0f) - 2.0f, fv = std::fmod(v + 16.0f, 4.0f) - 2.0f;
            int cell =
                (static_cast<int>(std::floor((u + 16.0f) / 4.0f)) + static_cast<int>(std::floor((v + 16.0f) / 4.0f))) &
                1;
            // a runs along the lozenge and b across it. Odd cells swap the two, which turns the
            // lozenge onto the other diagonal.
            float a = cell ? fu + fv : fu - fv, b = cell ? fu - fv : fu + fv;
            return (std::fabs(a) < 2.2f && std::fabs(b) < 0.6f) ? 0.8f : 0.0f;
        };
        Rgba col = mix(dark, light, 0.5f + 0.3f * tileFbm(seed, x, y, 4, c.maxFreq()));
        return shade(col, relief(h, x, y, 0.5f * c.pixel() + 0.25f) * (1.0f + 0.03f * jitter(seed, c, x, y)));
    };
}

Shader circuit(const Ctx& c, Rgba board, Rgba trace, Rgba pad, uint32_t seed) {
    return [c, board, trace, pad, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        // Traces join the nodes of a 4 x 4 lattice; each link is on or off.
        auto link = [seed](int i, int j, uint32_t dir) {
            // A link belongs to the node at its left or top end. A node reads its left link as the
            // right link of node i - 1, so both ends agree. The & 3 turns node 4 into 0 and node
            // -1 into 3, which lets traces join across the cell's edge.
            return hashUnit(seed, static_cast<uint32_t>(i & 3), static_cast<uint32_t>(j & 3), dir) < 0.5f;
        };
        // Picks the nearest node, with centres at 1.5, 5.5, 9.5 and 13.5. For x = 15.6 this gives
        // i = 4 and a centre at 17.5, so fx = -1.9; link() then treats it as node 0.
        int i = static_cast<int>(std::floor((x - 1.5f + 2.0f) / 4.0f));
        int j = static_cast<int>(std::floor((y - 1.5f + 2.0f) / 4.0f));
        float fx = x - (4.0f * i + 1.5f), fy = y - (4.0f * j + 1.5f);
        float w = c.fine() ? 0.3f : 0.5f;
        bool right = link(i, j, 1u), down = link(i, j, 2u), left = link(i - 1, j, 1u), up = link(i, j - 1, 2u);
        int links = right + down + left + up;
        bool on = (right && fx >= 0.0f && std::fabs(fy) < w) || (left && fx <= 0.0f && std::fabs(fy) < w) ||
                  (down && fy >= 0.0f && std::fabs(fx) < w) || (up && fy <= 0.0f && std::fabs(fx) < w);
        // A node with a single link is a dead end and gets a pad 2 texels square. It is tested
        // before the trace so that the line stops at the pad's edge.
        if (links == 1 && std::fabs(fx) < 1.0f && std::fabs(fy) < 1.0f) {
            return (c.fine() && fx * fx + fy * fy < 0.2f) ? shade(board, 0.6f) : pad;
        }
        if (on) return shade(trace, c.fine() && (fx < -0.1f || fy < -0.1f) ? 1.15f : 1.0f);
        return shade(board, 0.9f + 0.15f * tileFbm(seed + 3, x, y, 8, c.maxFreq()));
    };
}

Shader starfield(const Ctx& c, Rgba sky, Rgba nebulaA, Rgba nebulaB, uint32_t seed) {
    return [c, sky, nebulaA, nebulaB, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        float n = tileFbm(seed, x, y, 2, c.maxFreq(), 0.6f);
        float m = tileFbm(seed + 1, x, y, 4, c.maxFreq(), 0.6f);
        Rgba col = mix(sky, nebulaA, smoothstep(0.45f, 0.8f, n) * 0.7f);
        col = mix(col, nebulaB, smoothstep(0.55f, 0.85f, m) * 0.5f);
        float k = static_cast<float>(c.scale);
        int n16 = 16 * c.scale;
        int i = static_cast<int>(x * k) % n16, j = static_cast<int>(y * k) % n16;
        float star = hashUnit(seed, static_cast<uint32_t>(i), static_cast<uint32_t>(j), 3u);
        // Dividing by k * k keeps the expected number of small stars the same at each scale: 256 *
        // k * k pixels times this chance comes to about 9.
        float chance = 0.035f / (k * k);
        // A star's hash is below chance, so star / chance spreads over 0 to 1 and can be used
        // again for brightness, from 0.55 up to 1.
        if (star < chance) col = mix(col, hex(0xFFFFFF), 0.55f + 0.45f * star / chance);
        // A few big stars with short spikes.
        static const float big[][2] = {{3.5f, 4.5f}, {11.5f, 10.5f}};
        for (const auto& b : big) {
            float dx = std::fabs(x - b[0]), dy = std::fabs(y - b[1]);
            if ((dx < 0.5f && dy < 1.6f) || (dy < 0.5f && dx < 1.6f))
                col = mix(col, hex(0xFFF6D8), 0.9f - 0.3f * (dx + dy) / 1.6f);
        }
        return col;
    };
}

Shader glowTiles(const Ctx& c, Rgba tile, Rgba glow, int tiles, uint32_t seed) {
    return [c, tile, glow, tiles, seed](float x, float y) {
        x = wrap16(x);
        y = wrap16(y);
        float size = 16.0f / tiles;
        float lx = std::fmod(x, size), ly = std::fmod(y, size);
        // Distance to the nearest tile edge. The glow covers j on each side of an edge, so lines
        // are 0.8 texel wide when fine and 1 otherwise, also where two cells meet.
        float d = std::min(std::min(lx, size - lx), std::min(ly, size - ly));
        float j = c.fine() ? 0.4f : 0.5f;
        if (d < j) return glow;
        Rgba col = shade(tile, 0.9f + 0.15f * tileFbm(seed, x, y, 8, c.maxFreq()));
        // A halo inside the line: the glow's share is 0.35 at the line's edge and reaches 0 after
        // 1.5 texels. In a plain map d = 1.25 gives half of that, 0.175.
        col = mix(col, glow, 0.35f * clamp01(1.0f - (d - j) / 1.5f));
        return col;
    };
}

}  // namespace kw
