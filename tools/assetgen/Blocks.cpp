/*
 * Maps a block cell to the material that fills it, with one table for the classic look and one for
 * space. Row and column give both a switch key and a random seed; the chosen case hands colours,
 * sizes and a seed to a material function and returns the Shader it builds. No pixel is computed
 * here: that happens when the caller runs the Shader. Ground, its cover and plain rock come from
 * small local helpers in each table, so cells that combine them reuse one look.
 */
#include "Blocks.h"

#include "Materials.h"

namespace kw {

namespace {

// Rows step by 16 while columns run 0-7, so no two cells share a seed: row 1, col 2 gives 1018 and
// the last cell 1119. Changing the formula redraws the pattern of each cell that uses s.
uint32_t seedOf(int row, int col) { return static_cast<uint32_t>(1000 + row * 16 + col); }

Shader classicBlock(const Ctx& c, int row, int col) {
    const uint32_t s = seedOf(row, col);
    // These looks carry fixed seeds (301, 302) instead of s, so cells that call the same helper
    // get the same pattern: the stone behind the ores in cells 20, 22, 24 and 26 is the stone of
    // cell 19.
    const GroundLook soilLook{hex(0x5a3a22), hex(0x8c6240), 4, 0.8f, 0.1f, 301};
    const GroundLook stoneLook{hex(0x686866), hex(0x9c9c98), 4, 1.0f, 0.08f, 302};
    auto soil = [&] { return pebbled(c, soilLook, hex(0x8e8478), 4, 1.3f); };
    auto grass = [&] { return grassTop(c, hex(0x3b6a20), hex(0x7db443), 303); };
    auto stone = [&] { return rock(c, stoneLook, hex(0x3a3a3a), 0.45f); };
    // The key packs 8 columns to a row, unlike the seed's 16: case 10 is row 1, col 2. The column
    // must stay within 0-7; row 0, col 9 would give key 9, which belongs to row 1, col 1.
    switch (row * 8 + col) {
        case 0: return grass();
        case 1: return soil();
        case 2: return planks(c, hex(0x8a6436), hex(0xbf9155), s);
        case 3:
            return cobble(c, hex(0x444240), {hex(0x7c7c78), hex(0x8e8c86), hex(0x6c6a66), hex(0x9a968e)}, 4, 0.7f, s);
        case 4: return leaves(c, hex(0x142c0c), hex(0x2c6418), hex(0x5aa236), s);
        case 5: return leaves(c, hex(0x1a3010), hex(0x43802c), hex(0x9cc850), s);
        case 6: return snow(c, hex(0xc4d2e6), hex(0xfbfdff), s);
        // Takes two finished shaders, built the same way as those of cells 0 and 1, so a block's
        // side matches its top and the soil below it.
        case 8: return grassSide(c, grass(), soil(), s);
        case 9: return bark(c, hex(0x3c2814), hex(0x7c5634), s);
        case 10: return water(c, hex(0x1c4a94), hex(0x3a7ad2), hex(0xd8ecff), s);
        case 11:
            // The four layer numbers add up to 16, the cell's size in texels (3 + 4 + 3 + 6), as
            // they do in the other strata calls of both tables. Keep that sum when changing a
            // layer.
            return strata(c, {{hex(0xd8c08a), 3}, {hex(0xc4a46c), 4}, {hex(0xe2d0a0), 3}, {hex(0xb89060), 6}}, 2.0f, s);
        case 12: return sand(c, hex(0xcab474), hex(0xf0e2ac), s);
        // Width 8 and height 4 give two bricks to a course and four courses. The width must divide
        // 16, and the number of courses must be even: odd courses are shifted by half a brick, so
        // an odd count would put two unshifted courses together at the cell's edge.
        case 13: return bricks(c, hex(0xbcb4a4), hex(0x8a3626), hex(0xb4523a), 8, 4, s);
        case 14:
            return cobble(c, hex(0x5a544c), {hex(0x8a8278), hex(0x6e6660), hex(0xa49a8c), hex(0x7a6c5c)}, 7, 0.45f, s);
        case 15:
            return strata(c, {{hex(0xa0523a), 5}, {hex(0xb8684a), 3}, {hex(0x8c4632), 5}, {hex(0xc47c58), 3}}, 1.5f, s);
        case 16:
            return strata(c, {{hex(0x4a4e56), 4}, {hex(0x5c616a), 4}, {hex(0x3e4149), 4}, {hex(0x6a6e76), 4}}, 1.0f, s);
        case 17:
            return strata(c, {{hex(0xc06a34), 6}, {hex(0xd88a4a), 2}, {hex(0xa85a2c), 5}, {hex(0xcf7c40), 3}}, 2.5f, s);
        case 18:
            return strata(c, {{hex(0xd6d0bc), 5}, {hex(0xbab29c), 3}, {hex(0xe4dece), 4}, {hex(0xa89e88), 4}}, 1.8f, s);
        case 19: return stone();
        case 20: return ore(c, stone(), hex(0xc89a6c), hex(0xf0d8b8), 3, 1.6f, s);
        case 21: return bricks(c, hex(0x55534f), hex(0x7c7a76), hex(0x9c9a94), 8, 8, s);
        case 22: return ore(c, stone(), hex(0x242424), hex(0x5a5a5a), 3, 1.7f, s);
        case 23:
            return cobble(c, hex(0x2e4a1c), {hex(0x7c7c78), hex(0x5c7a3c), hex(0x6c6a66), hex(0x4f7030)}, 4, 0.8f, s);
        case 24: return ore(c, stone(), hex(0xf0c030), hex(0xfff0a0), 3, 1.4f, s);
        case 25:
            return cobble(c, hex(0x3e3a36), {hex(0x8a8680), hex(0x6a6660), hex(0x9e9890), hex(0x78706a)}, 5, 0.55f, s);
        case 26: return ore(c, stone(), hex(0x4adcd8), hex(0xd0ffff), 3, 1.3f, s);
        case 27: return bricks(c, hex(0xb8a070), hex(0xd2bc86), hex(0xe6d4a0), 8, 4, s);
        case 28: return planks(c, hex(0x4a3220), hex(0x6e4c30), s);
        case 29: return lamp(c, hex(0x9a6a20), hex(0xfff0a0), s);
        case 30: return ice(c, hex(0x7aaee8), hex(0xd8ecff), s);
        case 31: return crystal(c, hex(0x120c1c), hex(0x3c2a5a), hex(0x6a50a0), 3, s);
        case 32: return ground(c, {hex(0x94685a), hex(0xc8a090), 8, 0.5f, 0.3f, s});
        case 33: return rock(c, {hex(0x2c2c30), hex(0x4a4a50), 4, 1.2f, 0.1f, s}, hex(0x151518), 0.6f);
        case 34: return rock(c, {hex(0x40485a), hex(0x5c6678), 2, 0.6f, 0.06f, s}, hex(0x283040), 0.8f);
        case 35: return marble(c, hex(0xf0ece4), hex(0x8a8c96), s);
        case 36: return metalBlock(c, hex(0xb8861c), hex(0xffe070), s);
        case 37: return metalBlock(c, hex(0x8a8c90), hex(0xe8eaee), s);
        case 38: return metalBlock(c, hex(0x9a4c26), hex(0xe89a60), s);
        case 39: return crystal(c, hex(0x14348a), hex(0x5aa0ff), hex(0xd0e8ff), 3, s);
        case 40: return cloth(c, hex(0xb02a2a), s);
        case 41: return cloth(c, hex(0xe07a20), s);
        case 42: return cloth(c, hex(0xe8c82a), s);
        case 43: return cloth(c, hex(0x4c9a2a), s);
        case 44: return cloth(c, hex(0x2c4cb0), s);
        case 47: return rivetedPanel(c, hex(0x5c6066), hex(0x9a9ea6), hex(0xc8ccd2), s);
        case 48: return cloth(c, hex(0x7a34a8), s);
        case 49: return cloth(c, hex(0xe8e8e4), s);
        case 50: return cloth(c, hex(0x2a2a2e), s);
        case 51: return cloth(c, hex(0x2a9aa8), s);
        case 52: return roofTiles(c, hex(0x7c2c1c), hex(0xb04a2c), s);
        case 53: return straw(c, hex(0xb08a2c), hex(0xe8cc60), hex(0x6a4a1c), s);
        // Two tiles a side make 8-texel squares. The first colour goes to squares with an odd
        // index sum, so the top-left square shows the second, light one.
        case 54: return checker(c, hex(0x2a2a2a), hex(0xe8e4dc), 2, s);
        case 55: return spotted(c, hex(0xb42a22), hex(0xf2ece0), s);
        case 56: return crystal(c, hex(0x0c5a2a), hex(0x40d070), hex(0xc0ffd0), 3, s);
        case 57: return crystal(c, hex(0x4a1a6a), hex(0xb070e0), hex(0xf0d0ff), 3, s);
        case 58: return bark(c, hex(0xa8a49a), hex(0xf0ece4), s);
        case 59: return checker(c, hex(0xa8542e), hex(0xc87a4c), 4, s);
        case 60:
            // The ore gets s + 1 because its own rock already uses s, which keeps the two patterns
            // off one seed. The other ores in this table sit on stone with the fixed seed 302.
            return ore(c, rock(c, {hex(0x1e3a8a), hex(0x3050b0), 4, 0.8f, 0.1f, s}, hex(0x102050), 0.3f), hex(0xe8c040),
                       hex(0xfff0b0), 5, 0.8f, s + 1);
        case 61: return treadPlate(c, hex(0x6c6e72), hex(0xa8aab0), s);
        case 62: return cloth(c, hex(0xe07aa8), s);
        // Keys 7, 45, 46 and 63 have no case and end here, as does any key above 62. The caller
        // must check for the empty Shader before using the result.
        default: return Shader();
    }
}

Shader spaceBlock(const Ctx& c, int row, int col) {
    // The offset keeps these seeds (1500-1619) clear of the classic ones (1000-1119). Without it,
    // a cell with the same material in both packs, such as the leaves of cell 4, would show one
    // pattern in two palettes.
    const uint32_t s = seedOf(row, col) + 500;
    const GroundLook regolithLook{hex(0x5c2418), hex(0xa84e2a), 4, 0.9f, 0.12f, 401};
    const GroundLook basaltLook{hex(0x262a36), hex(0x4a5066), 4, 1.0f, 0.08f, 402};
    auto regolith = [&] { return pebbled(c, regolithLook, hex(0x3a2a34), 4, 1.2f); };
    auto moss = [&] { return grassTop(c, hex(0x3c1460), hex(0xa050dc), 403); };
    auto basalt = [&] { return rock(c, basaltLook, hex(0x0e1018), 0.5f); };
    switch (row * 8 + col) {
        case 0: return moss();
        case 1: return regolith();
        case 2: return treadPlate(c, hex(0x3a4658), hex(0x7a8aa4), s);
        case 3:
            // The first colour is bright and the list is dark, the reverse of the classic cell 3.
            // Cell 23 does likewise with three list colours instead of four, so the list has no
            // fixed length.
            return cobble(c, hex(0x28e0d0), {hex(0x2e3444), hex(0x3a4256), hex(0x262a36), hex(0x464e64)}, 4, 0.55f, s);
        case 4: return leaves(c, hex(0x1a0830), hex(0x7a2aa0), hex(0xf07cff), s);
        case 5: return leaves(c, hex(0x06202a), hex(0x167a8a), hex(0x66f4e4), s);
        case 6: return snow(c, hex(0x8ab0e6), hex(0xe4f2ff), s);
        case 8: return grassSide(c, moss(), regolith(), s);
        case 9: return bark(c, hex(0x241a36), hex(0x6c5c90), s);
        case 10: return water(c, hex(0x0a5034), hex(0x1cb06c), hex(0xc0ffd8), s);
        case 11:
            return strata(c, {{hex(0x6a3a8a), 3}, {hex(0x4a2a6a), 5}, {hex(0x8a50a8), 2}, {hex(0x3a2050), 6}}, 2.0f, s);
        case 12: return sand(c, hex(0x84848e), hex(0xcacad6), s);
        case 13: return bricks(c, hex(0x0c1820), hex(0x46566c), hex(0x68788e), 8, 4, s);
        case 14:
            return cobble(c, hex(0x140e12), {hex(0x4a3a3a), hex(0x2e2a2c), hex(0x6a4a3a), hex(0x3c3440)}, 7, 0.45f, s);
        case 15:
            return strata(c, {{hex(0x1a6a6a), 4}, {hex(0x2a8a84), 3}, {hex(0x14504e), 5}, {hex(0x3aa89c), 4}}, 1.5f, s);
        case 16:
            return strata(c, {{hex(0x3a1a2a), 4}, {hex(0x5a2a3a), 4}, {hex(0x2a1420), 4}, {hex(0x7a3a4a), 4}}, 1.0f, s);
        case 17:
            return strata(c, {{hex(0xa8a030), 5}, {hex(0x807a20), 3}, {hex(0xc8c050), 4}, {hex(0x6a6418), 4}}, 2.5f, s);
        case 18:
            return strata(c, {{hex(0x2a3a6a), 5}, {hex(0x3a5090), 3}, {hex(0x1e2a50), 4}, {hex(0x5070b0), 4}}, 1.8f, s);
        case 19: return basalt();
        case 20: return ore(c, basalt(), hex(0x30f0e0), hex(0xe8ffff), 3, 1.6f, s);
        case 21: return circuit(c, hex(0x0a2818), hex(0x3ad07a), hex(0xd8c050), s);
        case 22: return ore(c, basalt(), hex(0xf040c0), hex(0xffd0f4), 3, 1.5f, s);
        case 23: return cobble(c, hex(0x50ff70), {hex(0x2e3444), hex(0x3a4256), hex(0x262a36)}, 4, 0.6f, s);
        case 24:
            return ore(c, rock(c, {hex(0x3a1e4a), hex(0x5a3470), 4, 1.0f, 0.1f, s}, hex(0x1a0c22), 0.4f), hex(0xffc030),
                       hex(0xfff0b0), 3, 1.4f, s + 1);
        case 25:
            return cobble(c, hex(0x0c0a10), {hex(0x3a3444), hex(0x2a2632), hex(0x4c4458), hex(0x5a4a4a)}, 5, 0.5f, s);
        case 26: return ore(c, basalt(), hex(0xff4030), hex(0xffd0b0), 3, 1.3f, s);
        case 27: return glowTiles(c, hex(0x1a2238), hex(0x4a8aff), 4, s);
        case 28: return planks(c, hex(0x2e3440), hex(0x4a5468), s);
        case 29: return lamp(c, hex(0x0a3848), hex(0x9cffff), s);
        case 30: return ice(c, hex(0x6a2a8a), hex(0xf0c8ff), s);
        case 31: return crystal(c, hex(0x04140c), hex(0x144a30), hex(0x40ff90), 3, s);
        // The two tables need not use the same material for a cell: this one is rock where classic
        // has ground, and cell 34 is the other way round.
        case 32: return rock(c, {hex(0x5a1410), hex(0x9a2c1c), 4, 1.2f, 0.12f, s}, hex(0xffa030), 0.5f);
        case 33: return rock(c, {hex(0x24342c), hex(0x46604c), 4, 1.0f, 0.1f, s}, hex(0x0a1410), 0.6f);
        case 34: return ground(c, {hex(0x6a3a20), hex(0xb06a3a), 8, 0.5f, 0.3f, s});
        case 35: return marble(c, hex(0xdce4ec), hex(0x20b0d0), s);
        case 36: return metalBlock(c, hex(0x6a7080), hex(0xe8f0ff), s);
        case 37: return metalBlock(c, hex(0x203a70), hex(0x70a8ff), s);
        case 38: return metalBlock(c, hex(0x5a2a70), hex(0xd090f0), s);
        case 39: return crystal(c, hex(0x6a0a50), hex(0xff50c0), hex(0xffe0f4), 3, s);
        // Cells 40-44 and 48-51 are cloth in the classic table and glowing tiles here, in matching
        // hues. The 2 gives 8-texel tiles; cells 27 and 59 pass 4 and get 4-texel ones.
        case 40: return glowTiles(c, hex(0x3a0c10), hex(0xff3040), 2, s);
        case 41: return glowTiles(c, hex(0x3a1c08), hex(0xff9020), 2, s);
        case 42: return glowTiles(c, hex(0x38300a), hex(0xffe040), 2, s);
        case 43: return glowTiles(c, hex(0x0c3010), hex(0x40ff60), 2, s);
        case 44: return glowTiles(c, hex(0x0c1440), hex(0x4070ff), 2, s);
        case 47: return rivetedPanel(c, hex(0x2e3a50), hex(0x5a6e8e), hex(0x9ad8ff), s);
        case 48: return glowTiles(c, hex(0x280c3a), hex(0xc040ff), 2, s);
        case 49: return glowTiles(c, hex(0x8a8e96), hex(0xffffff), 2, s);
        case 50: return glowTiles(c, hex(0x0a0a0e), hex(0x303848), 2, s);
        case 51: return glowTiles(c, hex(0x0a2a30), hex(0x30f0ff), 2, s);
        case 52: return rivetedPanel(c, hex(0x1e2634), hex(0x3a4658), hex(0x8a9ab0), s);
        case 53: return straw(c, hex(0x202c3a), hex(0x4a6a8a), hex(0xffcc30), s);
        case 54: return checker(c, hex(0x101418), hex(0x2ac8d0), 2, s);
        case 55: return spotted(c, hex(0x3a7a30), hex(0xd8ff60), s);
        case 56: return crystal(c, hex(0x0a3a5a), hex(0x40c0ff), hex(0xe0ffff), 3, s);
        case 57: return crystal(c, hex(0x5a3a0a), hex(0xffb030), hex(0xfff0c0), 3, s);
        case 58: return bark(c, hex(0x5a7a9a), hex(0xd0e8ff), s);
        case 59: return glowTiles(c, hex(0x2a1a10), hex(0xff8040), 4, s);
        case 60: return starfield(c, hex(0x06061a), hex(0x4a1a6a), hex(0x1a4a7a), s);
        case 61: return treadPlate(c, hex(0x1e2228), hex(0x4a5260), s);
        case 62: return cloth(c, hex(0xc02a90), s);
        default: return Shader();
    }
}

}  // namespace

// Besides choosing the table, c is handed on to the material functions, so the same cell and seed
// can come out with thinner joints and finer grain when c.fine() is true.
Shader blockShader(const Ctx& c, int row, int col) {
    return c.space() ? spaceBlock(c, row, col) : classicBlock(c, row, col);
}

}  // namespace kw
