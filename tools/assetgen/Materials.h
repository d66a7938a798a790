// Tileable block materials: each returns a cell shader whose left/right and
// top/bottom edges meet without a seam. Natural materials (ground, rock,
// plants, water) live in Ground.cpp, made ones (planks, bricks, metal,
// tiles, panels) in Built.cpp. Colours come from the caller, so the packs
// share the patterns and differ in palette.
#pragma once

#include <cstdint>
#include <vector>

#include "Paint.h"

namespace kw {

// Noisy ground lit from the top left, with single-texel speckles.
struct GroundLook {
    Rgba dark, light;
    int baseFreq = 4;
    float bump = 1.0f;    // relief height in texels
    float speckle = 0.1;  // brightness jitter of single specks
    uint32_t seed = 1;
};
Shader ground(const Ctx& c, const GroundLook& g);
Shader grassTop(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
// Ground with embedded round pebbles.
Shader pebbled(const Ctx& c, const GroundLook& g, Rgba pebble, int cells, float radius);
// Grass fringe of `grass` over `soil`, fringe 2..6 texels deep.
Shader grassSide(const Ctx& c, Shader grass, Shader soil, uint32_t seed);
// Rock with a few dark cracks.
Shader rock(const Ctx& c, const GroundLook& g, Rgba crack, float crackAmount);
struct Band {
    Rgba colour;
    float height;  // texels; the bands of one strata sum to 16
};
Shader strata(const Ctx& c, const std::vector<Band>& bands, float wave, uint32_t seed);
Shader sand(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
Shader water(const Ctx& c, Rgba deep, Rgba shallow, Rgba glint, uint32_t seed);
Shader leaves(const Ctx& c, Rgba gap, Rgba dark, Rgba light, uint32_t seed);
Shader snow(const Ctx& c, Rgba shadow, Rgba light, uint32_t seed);
Shader bark(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
// Rounded stones in mortar; `cells` stones across, colours varied per stone.
Shader cobble(const Ctx& c, Rgba mortar, const std::vector<Rgba>& stones, int cells, float gapWidth, uint32_t seed);
// Round nuggets in a host material.
Shader ore(const Ctx& c, Shader host, Rgba nugget, Rgba glint, int cells, float radius, uint32_t seed);
// Faceted gem: flat-shaded facets with bright edges.
Shader crystal(const Ctx& c, Rgba dark, Rgba light, Rgba edge, int cells, uint32_t seed);
Shader marble(const Ctx& c, Rgba base, Rgba vein, uint32_t seed);
Shader ice(const Ctx& c, Rgba deep, Rgba light, uint32_t seed);

// Horizontal boards, four texels high, with staggered joints.
Shader planks(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
// Bricks of w x h texels with half-brick offset rows.
Shader bricks(const Ctx& c, Rgba mortar, Rgba dark, Rgba light, int w, int h, uint32_t seed);
// A plain bevelled block of metal, brushed along x, with a sheen.
Shader metalBlock(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
// A steel panel with rivets along its rim.
Shader rivetedPanel(const Ctx& c, Rgba dark, Rgba light, Rgba rivet, uint32_t seed);
Shader cloth(const Ctx& c, Rgba base, uint32_t seed);
Shader checker(const Ctx& c, Rgba a, Rgba b, int tiles, uint32_t seed);
Shader roofTiles(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
Shader lamp(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
Shader straw(const Ctx& c, Rgba dark, Rgba light, Rgba band, uint32_t seed);
Shader spotted(const Ctx& c, Rgba base, Rgba spot, uint32_t seed);
Shader treadPlate(const Ctx& c, Rgba dark, Rgba light, uint32_t seed);
Shader circuit(const Ctx& c, Rgba board, Rgba trace, Rgba pad, uint32_t seed);
Shader starfield(const Ctx& c, Rgba sky, Rgba nebulaA, Rgba nebulaB, uint32_t seed);
// Square tiles with glowing joints.
Shader glowTiles(const Ctx& c, Rgba tile, Rgba glow, int tiles, uint32_t seed);

}  // namespace kw
