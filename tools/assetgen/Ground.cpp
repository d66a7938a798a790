// Natural materials. Every feature comes from noise that repeats every 16
// texels, so faces tile; relief is lit by the pack's one light direction.
#include <algorithm>
#include <cmath>

#include "Materials.h"
#include "Noise.h"

namespace kw {

namespace {

constexpr float PI = 3.14159265f;

// Per-speck jitter in [-1, 1]: one speck per texel, four per texel when fine.
float speck(uint32_t seed, const Ctx& c, float x, float y) {
    int k = c.fine() ? 2 : 1;
    int n = 16 * k;
    // C++ remainders keep the sign of the dividend, so n is added and the remainder taken again:
    // texel -1 becomes 15, and the jitter repeats across the tile edge.
    int i = ((static_cast<int>(std::floor(x * k)) % n) + n) % n;
    int j = ((static_cast<int>(std::floor(y * k)) % n) + n) % n;
    return hashUnit(seed, static_cast<uint32_t>(i), static_cast<uint32_t>(j), 99u) * 2.0f - 1.0f;
}

float eps(const Ctx& c) { return 0.5f * c.pixel(); }

}  // namespace

Shader ground(const Ctx& c, const GroundLook& g) {
    // The lambda copies c and g, since the shader may be called after the arguments are gone.
    return [c, g](float x, float y) {
        auto h = [&](float u, float v) { return tileFbm(g.seed, u, v, g.baseFreq, c.maxFreq()) * g.bump * 4.0f; };
        float n = tileFbm(g.seed, x, y, g.baseFreq, c.maxFreq());
        Rgba col = mix(g.dark, g.light, smoothstep(0.2f, 0.8f, n));
        float l = relief(h, x, y, eps(c));
        return shade(col, l * (1.0f + g.speckle * speck(g.seed, c, x, y)));
    };
}

Shader grassTop(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        float n = tileFbm(seed, x, y, 4, c.maxFreq());
        float blade = tileNoise(seed + 5, x, y, 16);
        if (c.fine()) blade = 0.6f * blade + 0.4f * tileNoise(seed + 6, x, y, 32);
        // With n and blade both 0.5 the sum is 0.55, and smoothstep turns that into about 0.61 of
        // the way to light.
        Rgba col = mix(dark, light, smoothstep(0.15f, 0.85f, n * 0.6f + blade * 0.5f));
        auto h = [&](float u, float v) { return tileFbm(seed + 9, u, v, 8, c.maxFreq()) * 1.6f; };
        float s = speck(seed, c, x, y);
        // The top tenth of the speck range gives bright specks and the bottom twentieth dark ones;
        // the rest vary by under five percent.
        float tint = s > 0.8f ? 1.15f : (s < -0.9f ? 0.85f : 1.0f + 0.05f * s);
        return shade(col, relief(h, x, y, eps(c)) * tint);
    };
}

Shader pebbled(const Ctx& c, const GroundLook& g, Rgba pebble, int cells, float radius) {
    Shader base = ground(c, g);
    return [c, g, base, pebble, cells, radius](float x, float y) {
        CellHit hit = tileCells(g.seed + 17, x, y, cells);
        // Size, presence and colour hash one cell id with different second arguments, so every
        // sample of a pebble agrees on them. The radius runs from 0.6 to 1.2 times the given one.
        float r = radius * (0.6f + 0.6f * hashUnit(hit.id, 4u));
        bool has = hashUnit(hit.id, 5u) < 0.6f;
        if (!has || hit.f1 > r) return base(x, y);
        // A dome lit from the top left: brighter towards that side.
        float dx = (x - hit.cx) / r, dy = (y - hit.cy) / r;
        // The centre gets 1.0, the top-left rim about 1.10 and the bottom-right rim about 0.40, as
        // the square term darkens the whole rim.
        float light = 1.0f + 0.35f * (-dx - dy) * 0.7f - 0.25f * (dx * dx + dy * dy);
        Rgba col = mix(pebble, shade(pebble, 0.8f), hashUnit(hit.id, 6u));
        return shade(col, light * (1.0f + 0.05f * speck(g.seed + 3, c, x, y)));
    };
}

Shader grassSide(const Ctx& c, Shader grass, Shader soil, uint32_t seed) {
    return [c, grass, soil, seed](float x, float y) {
        // The fringe is the top of this face only; below the face comes another block.
        y = wrap16(y);
        // Noise from 0 to 1 makes the fringe 2.2 to 5 texels deep, before the fine ripple and the
        // tufts are added.
        float depth = 2.2f + 2.8f * tileNoise1(seed, x, 8);
        if (c.fine()) depth += 0.9f * (tileNoise1(seed + 1, x, 32) - 0.5f);
        // Single texel columns hang lower: tufts over the edge.
        int col = static_cast<int>(std::floor(x)) & 15;
        if (hashUnit(seed, static_cast<uint32_t>(col), 3u) > 0.72f) depth += 1.5f;
        if (y < depth) return shade(grass(x, y), 0.92f);
        // A contact shadow: soil starts at 0.62 right under the fringe and reaches 0.92 one texel
        // lower, where full brightness takes over.
        if (y < depth + 1.0f) return shade(soil(x, y), 0.62f + 0.3f * (y - depth));
        return soil(x, y);
    };
}

Shader rock(const Ctx& c, const GroundLook& g, Rgba crack, float crackAmount) {
    Shader base = ground(c, g);
    return [c, g, base, crack, crackAmount](float x, float y) {
        Rgba col = base(x, y);
        CellHit hit = tileCells(g.seed + 31, x, y, 3, 0.9f);
        // The two distances are equal on the border between two cells, so a small difference marks
        // a thin line along it.
        float edge = hit.f2 - hit.f1;
        float width = c.fine() ? 0.35f : 0.6f;
        if (edge < width && hashUnit(hit.id, 7u) < crackAmount) {
            // Crack: dark, with a lit lower lip.
            return mix(col, crack, 0.75f);
        }
        // Uses the same cell test as the crack, so no bright strip appears where the crack itself
        // was dropped.
        if (edge < width + c.pixel() && hashUnit(hit.id, 7u) < crackAmount) return shade(col, 1.12f);
        return col;
    };
}

Shader strata(const Ctx& c, const std::vector<Band>& bands, float wave, uint32_t seed) {
    return [c, bands, wave, seed](float x, float y) {
        float w = wave * (tileNoise1(seed, x, 4) - 0.5f);
        if (c.fine()) w += 0.3f * wave * (tileNoise1(seed + 2, x, 16) - 0.5f);
        // Adding 16 keeps the argument of fmod positive: y 0.2 with w -0.5 gives 15.7, so the wave
        // carries the last band over the top edge.
        float yy = std::fmod(y + w + 16.0f, 16.0f);
        float top = 0.0f;
        size_t i = 0;
        // Stops at the last band, so i stays valid even if rounding or short heights leave yy past
        // the sum; bands must hold at least one entry. With heights 5, 3 and 8, yy 6 gives band 1
        // and inBand 1.
        for (; i + 1 < bands.size() && yy >= top + bands[i].height; ++i) top += bands[i].height;
        float inBand = yy - top;
        float h = bands[i].height;
        float n = tileFbm(seed + static_cast<uint32_t>(i) * 13u, x, y, 4, c.maxFreq());
        Rgba col = shade(bands[i].colour, 0.85f + 0.3f * n);
        // Each layer's top edge catches the light, its bottom lies in shade.
        if (inBand < 1.0f)
            col = shade(col, 1.12f);
        else if (inBand > h - 1.0f)
            col = shade(col, 0.78f);
        return shade(col, 1.0f + 0.08f * speck(seed, c, x, y));
    };
}

Shader sand(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        // Wind ripples: periodic bands bent by noise.
        auto h = [&](float u, float v) {
            float bend = 3.0f * tileFbm(seed, u, v, 2, 4);
            // Three full sine periods fit into 16 texels, so the ripples meet at the top and
            // bottom edges.
            return 0.22f * std::sin((v + bend) * 2.0f * PI * 3.0f / 16.0f) +
                   0.8f * tileFbm(seed + 1, u, v, 8, c.maxFreq());
        };
        float n = tileFbm(seed + 2, x, y, 4, c.maxFreq());
        Rgba col = mix(dark, light, 0.3f + 0.7f * n);
        return shade(col, relief(h, x, y, eps(c)) * (1.0f + 0.07f * speck(seed, c, x, y)));
    };
}

Shader water(const Ctx& c, Rgba deep, Rgba shallow, Rgba glint, uint32_t seed) {
    return [c, deep, shallow, glint, seed](float x, float y) {
        float w = tileFbm(seed, x, y, 4, std::min(c.maxFreq(), 16));
        // The sine has two periods in 16 texels of y and so crosses zero four times, each crossing
        // being a crest; noise from 0 to 1 shifts these lines by up to three texels.
        float crest = 1.0f - std::fabs(std::sin((y * 2.0f + 6.0f * w) * 2.0f * PI / 16.0f));
        Rgba col = mix(deep, shallow, smoothstep(0.3f, 0.7f, w));
        if (c.fine()) col = shade(col, 0.95f + 0.1f * tileNoise(seed + 4, x, y, 64));
        // Both factors must be above zero, so glints appear only near crest lines where the noise
        // also exceeds 0.4.
        float t = smoothstep(0.86f, 0.97f, crest) * smoothstep(0.4f, 0.6f, w);
        return withAlpha(mix(col, glint, t * 0.8f), 1.0f);
    };
}

Shader leaves(const Ctx& c, Rgba gap, Rgba dark, Rgba light, uint32_t seed) {
    return [c, gap, dark, light, seed](float x, float y) {
        CellHit hit = tileCells(seed, x, y, c.fine() ? 7 : 6, 0.9f);
        float r = 1.3f + 0.8f * hashUnit(hit.id, 1u);
        // Outside the leaf a second layer with its own seed may show a darker leaf below;
        // otherwise gap is returned with its alpha untouched, so a transparent gap makes a hole.
        if (hit.f1 > r) {
            CellHit under = tileCells(seed + 1, x, y, 5, 0.9f);
            return under.f1 < 1.4f ? shade(dark, 0.55f) : gap;
        }
        float dx = (x - hit.cx) / r, dy = (y - hit.cy) / r;
        Rgba col = mix(dark, light, hashUnit(hit.id, 2u) * 0.6f + 0.4f * clamp01(0.5f - 0.5f * (dx + dy)));
        // A leaf's midrib shows only when there are pixels to spare.
        if (c.fine() && std::fabs(dx - dy) < 0.12f && dx * dx + dy * dy < 0.5f) col = shade(col, 0.8f);
        return col;
    };
}

Shader snow(const Ctx& c, Rgba shadow, Rgba light, uint32_t seed) {
    return [c, shadow, light, seed](float x, float y) {
        auto h = [&](float u, float v) { return tileFbm(seed, u, v, 4, c.maxFreq()) * 2.5f; };
        float n = tileFbm(seed + 1, x, y, 4, c.maxFreq());
        Rgba col = mix(shadow, light, 0.5f + 0.5f * n);
        col = shade(col, std::min(1.1f, relief(h, x, y, eps(c))));
        if (speck(seed + 7, c, x, y) > 0.93f) col = mix(col, hex(0xFFFFFF), 0.8f);
        return col;
    };
}

Shader bark(const Ctx& c, Rgba dark, Rgba light, uint32_t seed) {
    return [c, dark, light, seed](float x, float y) {
        auto h = [&](float u, float v) {
            // Shifts u by up to 1.5 texels depending on height, which bends the otherwise straight
            // vertical ridges of the one-dimensional noise.
            float warp = 3.0f * (tileFbm(seed + 1, u, v, 2, 8) - 0.5f);
            float f = tileNoise1(seed, u + warp, 8);
            if (c.fine()) f = 0.75f * f + 0.25f * tileNoise1(seed + 3, u + warp, 32);
            return f * 3.0f;
        };
        float f = h(x, y) / 3.0f;
        Rgba col = mix(dark, light, smoothstep(0.25f, 0.75f, f));
        return shade(col, relief(h, x, y, eps(c)) * (1.0f + 0.06f * speck(seed, c, x, y)));
    };
}

Shader cobble(const Ctx& c, Rgba mortar, const std::vector<Rgba>& stones, int cells, float gapWidth, uint32_t seed) {
    return [c, mortar, stones, cells, gapWidth, seed](float x, float y) {
        auto h = [&](float u, float v) {
            CellHit k = tileCells(seed, u, v, cells, 0.85f);
            // The square root rises steeply beside the joint and flattens inward, and the cap at
            // 2.5 leaves the middle of a large stone level apart from the noise, which gives
            // rounded edges.
            return std::sqrt(std::min(k.f2 - k.f1, 2.5f)) * 1.6f +
                   tileFbm(seed + 2, u, v, 8, std::min(c.maxFreq(), 32)) * 0.6f;
        };
        CellHit hit = tileCells(seed, x, y, cells, 0.85f);
        float gap = c.fine() ? gapWidth * 0.8f : gapWidth;
        if (hit.f2 - hit.f1 < gap) return shade(mortar, 0.9f + 0.2f * tileNoise(seed + 3, x, y, 16));
        // Every sample of a stone shares its id and so its colour; stones must not be empty, or
        // the remainder divides by zero.
        Rgba col = stones[hit.id % stones.size()];
        col = shade(col, 0.9f + 0.2f * tileFbm(seed + 4, x, y, 8, c.maxFreq()));
        return shade(col, relief(h, x, y, eps(c)) * (1.0f + 0.05f * speck(seed, c, x, y)));
    };
}

Shader ore(const Ctx& c, Shader host, Rgba nugget, Rgba glint, int cells, float radius, uint32_t seed) {
    return [c, host, nugget, glint, cells, radius, seed](float x, float y) {
        CellHit hit = tileCells(seed, x, y, cells, 0.7f);
        float r = radius * (0.7f + 0.5f * hashUnit(hit.id, 1u));
        // Nuggets are clusters: a lumpy edge from fine noise.
        float lump = 0.7f * (tileNoise(seed + 1, x, y, 16) - 0.5f);
        // The lump moves the outline by up to 0.35 texels; samples outside go to host, so nuggets
        // can sit on any shader.
        if (hit.f1 > r + lump) return host(x, y);
        float dx = (x - hit.cx) / r, dy = (y - hit.cy) / r;
        float l = 1.0f - 0.3f * (dx + dy) - 0.2f * (dx * dx + dy * dy);
        Rgba col = shade(nugget, l);
        if (dx + dy < -0.5f && dx * dx + dy * dy < 0.6f) col = mix(col, glint, 0.6f);
        // Darkens the outermost pixel ring; the factor 1.01 keeps rounding from skipping samples
        // that lie exactly one pixel in.
        if (hit.f1 > r + lump - c.pixel() * 1.01f) col = shade(col, 0.6f);
        return col;
    };
}

Shader crystal(const Ctx& c, Rgba dark, Rgba light, Rgba edge, int cells, uint32_t seed) {
    return [c, dark, light, edge, cells, seed](float x, float y) {
        CellHit hit = tileCells(seed, x, y, cells, 0.9f);
        // A facet's tilt decides how much of the top-left light it catches.
        float tilt = hashUnit(hit.id, 1u);
        // Offsets that sum to -5 texels, up and left, give 1, those that sum to +5 give 0, and the
        // facet's centre 0.5.
        float toward = clamp01(0.5f - ((x - hit.cx) + (y - hit.cy)) / 10.0f);
        Rgba col = mix(dark, light, 0.6f * tilt + 0.4f * toward);
        float line = c.fine() ? 0.3f : 0.55f;
        if (hit.f2 - hit.f1 < line) col = mix(col, edge, 0.8f);
        if (c.fine()) col = shade(col, 0.95f + 0.1f * tileNoise(seed + 2, x, y, 64));
        return withAlpha(col, 1.0f);
    };
}

Shader marble(const Ctx& c, Rgba base, Rgba vein, uint32_t seed) {
    return [c, base, vein, seed](float x, float y) {
        float t = tileFbm(seed, x, y, 2, c.maxFreq(), 0.55f);
        // A step of 16 in x or y advances the phase by one full turn, so the diagonal veins tile;
        // t bends them.
        float s = std::fabs(std::sin((x + y) * 2.0f * PI / 16.0f + 7.0f * t));
        float width = c.fine() ? 0.06f : 0.12f;
        Rgba col = shade(base, 0.92f + 0.12f * tileFbm(seed + 1, x, y, 4, c.maxFreq()));
        // A vein is strongest where the sine crosses zero, at 0.7 of its colour, and fades out at
        // width.
        return mix(col, vein, (1.0f - smoothstep(0.0f, width, s)) * 0.7f);
    };
}

Shader ice(const Ctx& c, Rgba deep, Rgba light, uint32_t seed) {
    return [c, deep, light, seed](float x, float y) {
        float n = tileFbm(seed, x, y, 2, c.maxFreq());
        Rgba col = mix(deep, light, clamp01(0.5f + 0.8f * (n - 0.5f)));
        CellHit hit = tileCells(seed + 1, x, y, 3, 0.9f);
        if (hit.f2 - hit.f1 < (c.fine() ? 0.2f : 0.45f) && hashUnit(hit.id, 1u) < 0.6f)
            col = mix(col, hex(0xF4FBFF), 0.7f);
        return col;
    };
}

}  // namespace kw
