// What each of the 256 cell values is: one row per value, read by the grid
// (roofs, what bodies pass), the blasts, the mesh builder (what is drawn,
// what hides a neighbour's face, which texture cell each face shows), the
// visibility walk and the screens that name blocks. A new block kind is a
// new row here plus its art in the asset generator.
//
// Values 65..201 and 203..253 are no block of the game: nothing the player
// holds makes them. A world file may still hold them, so they keep the
// behaviour every cube has (solid, opaque, drawn with the cell their value
// counts to) and are marked Unused.
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "World/Entity.h"
#include "World/Items.h"

namespace kw {

enum class BlockKind : uint8_t {
    Air,
    Cube,
    Fence,
    EntityCell,  // the placeholder of a cell an entity (glass, sprite, light) stands in
    DoorCell,    // the placeholder of each of a door's two cells
    Unused,
};

// A cell of the 16 x 16 texture map, by row and column.
struct MapCell {
    int32_t row = 0;
    int32_t column = 0;
    constexpr bool operator==(const MapCell& o) const { return row == o.row && column == o.column; }
};

struct BlockRow {
    BlockKind kind = BlockKind::Unused;
    bool blocksSight = false;  // hides its neighbours' faces, stops the visibility walk
    bool shadesBelow = false;  // a roof: the cells under it lie in its shade
    bool blastTakes = false;   // an explosion clears it (the bottom layer always stays)
    bool explosive = false;    // an explosion arms it instead of clearing it
    bool solid = false;        // bodies do not pass it (an open door's cells excepted)
    bool drawn = false;        // the mesh builder draws it (cubes and fences)
    // The cell each face shows, by face index (FACE_POS_Z .. FACE_TOP).
    MapCell faces[FACE_COUNT] = {};
    // The sides' cell while the cell above covers the top.
    MapCell coveredSide = {};
    // The burst's particle tile when it is dug or blasted.
    int32_t burstTile = 0;
    // For players, in English.
    const char* name = "";
};

// Cube values 1..64: value v shows map cell ((v - 1) / 8, (v - 1) mod 8),
// and players know them by these names.
constexpr int32_t CUBE_COUNT = 64;
// One line per row of the map, rows 0 to 7.
// clang-format off
constexpr const char* CUBE_NAMES[CUBE_COUNT] = {
    "Grass", "Dirt", "Planks", "Cobblestone", "Dark leaves", "Leaves", "Snow", "Marker",
    "Turf", "Log", "Water", "Sandstone", "Sand", "Bricks", "Rubble", "Red rock",
    "Slate", "Ochre rock", "Limestone", "Stone", "Iron ore", "Stone bricks", "Coal ore", "Mossy cobblestone",
    "Gold ore", "Dark rubble", "Diamond ore", "Sandstone bricks", "Dark planks", "Lamp", "Ice", "Obsidian",
    "Red earth", "Basalt", "Blue stone", "Marble", "Gold block", "Iron block", "Copper block", "Sapphire",
    "Red cloth", "Orange cloth", "Yellow cloth", "Green cloth", "Blue cloth", "Igniter", "Explosive", "Metal panel",
    "Purple cloth", "White cloth", "Black cloth", "Cyan cloth", "Roof tiles", "Straw", "Checkered tiles", "Toadstool",
    "Emerald", "Amethyst", "Birch log", "Terracotta", "Blue ore", "Tread plate", "Pink cloth", "Animal",
};
// clang-format on

static_assert(CUBE_NAMES[CUBE_COUNT - 1] != nullptr, "every cube has its name");

// The entity items 64..69 (entity types 0..5) as players know them, and the cart.
constexpr const char* ENTITY_ITEM_NAMES[] = {"Ladder", "Light", "Glass", "Flower", "Plant", "Rail"};
constexpr const char* CART_NAME = "Cart";

// The tile of the bursts of placeholders and fences, which have no cube cell.
constexpr int32_t PLACEHOLDER_TILE = 6;

namespace blocktable_detail {

constexpr void allFaces(BlockRow& r, MapCell c) {
    for (MapCell& f : r.faces) f = c;
    r.coveredSide = c;
}

constexpr BlockRow cubeLike(int v, BlockKind kind, const char* name) {
    BlockRow r;
    r.kind = kind;
    r.blocksSight = true;
    r.shadesBelow = true;
    r.blastTakes = true;
    r.solid = true;
    r.drawn = true;
    allFaces(r, MapCell{(v - 1) / 8, (v - 1) % 8});
    r.burstTile = v - 1;
    r.name = name;
    return r;
}

constexpr std::array<BlockRow, 256> makeBlockTable() {
    std::array<BlockRow, 256> t{};
    for (int v = 1; v < 256; ++v) t[std::size_t(v)] = cubeLike(v, BlockKind::Unused, "");
    for (int v = 1; v <= CUBE_COUNT; ++v) t[std::size_t(v)] = cubeLike(v, BlockKind::Cube, CUBE_NAMES[v - 1]);

    BlockRow& air = t[BLOCK_AIR];
    air.kind = BlockKind::Air;
    air.name = "Air";

    // Grass: the grass cell on top, earth below, and the grass edge on the
    // sides while the top is open.
    BlockRow& grass = t[1];
    grass.faces[FACE_BOTTOM] = MapCell{0, 1};
    for (int f : {FACE_POS_Z, FACE_NEG_Z, FACE_NEG_X, FACE_POS_X}) grass.faces[f] = MapCell{1, 0};
    grass.coveredSide = MapCell{0, 1};

    t[BLOCK_TNT].explosive = true;

    BlockRow& fence = t[BLOCK_FENCE];
    fence.kind = BlockKind::Fence;
    fence.blocksSight = false;
    fence.shadesBelow = false;
    allFaces(fence, MapCell{1, 1});
    fence.burstTile = PLACEHOLDER_TILE;
    fence.name = "Fence";

    for (uint8_t v : {BLOCK_ENTITY, BLOCK_DOOR}) {
        BlockRow& p = t[v];
        p.kind = v == BLOCK_DOOR ? BlockKind::DoorCell : BlockKind::EntityCell;
        p.blocksSight = false;
        p.shadesBelow = false;
        p.drawn = false;
        allFaces(p, MapCell{});
        p.burstTile = PLACEHOLDER_TILE;
        p.name = v == BLOCK_DOOR ? "Door" : "Sprite";
    }
    return t;
}

}  // namespace blocktable_detail

inline constexpr std::array<BlockRow, 256> BLOCK_TABLE = blocktable_detail::makeBlockTable();

constexpr const BlockRow& blockRow(uint8_t v) { return BLOCK_TABLE[v]; }

constexpr bool blocksSight(uint8_t v) { return blockRow(v).blocksSight; }

// The name of a picker item: a cube's, an entity's, the door's, the cart's or
// the fence's; "" for a number the picker does not offer.
constexpr const char* itemName(int32_t item) {
    if (item >= 0 && item < ITEM_ENTITY_FIRST) return blockRow(uint8_t(item + 1)).name;
    if (item >= ITEM_ENTITY_FIRST && item < ITEM_DOOR) return ENTITY_ITEM_NAMES[item - ITEM_ENTITY_FIRST];
    if (item == ITEM_DOOR) return blockRow(BLOCK_DOOR).name;
    if (item == ITEM_CART) return CART_NAME;
    if (item == ITEM_FENCE) return blockRow(BLOCK_FENCE).name;
    return "";
}

// The cell one face of a cube shows, the top's cover taken into account.
constexpr MapCell blockFaceCell(uint8_t v, int32_t face, bool topVisible) {
    const BlockRow& r = blockRow(v);
    const bool side = face != FACE_TOP && face != FACE_BOTTOM;
    return side && !topVisible ? r.coveredSide : r.faces[face];
}

}  // namespace kw
