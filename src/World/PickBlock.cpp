/*
 * Finds the picker item for a cell by trying the cart first, then the block's kind, and looking at
 * the cell's entities only for cubes and entity cells.
 */
#include "World/PickBlock.h"

#include <cmath>
#include <vector>

#include "World/BlockTable.h"
#include "World/Items.h"
#include "World/RailManager.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// The cart's corner lies on its cell's: it stands in that cell, on the rail below.
bool cartIn(const RailManager& rails, const BlockPos& cell) {
    // Removing the cart only clears its placed flag, so the position read below may be stale.
    if (!rails.isCartPlaced()) return false;
    const Vec3 p = rails.getCartPos();
    // Adding a half rounds x and z to the nearest cell: a corner at 4.6 counts as cell 5, while a
    // height of 10.2 matches cells 10 and 9.
    const auto x = static_cast<int32_t>(std::floor(p.x + 0.5f));
    const auto y = static_cast<int32_t>(std::floor(p.y));
    const auto z = static_cast<int32_t>(std::floor(p.z + 0.5f));
    return cell.x == x && cell.z == z && (cell.y == y || cell.y == y - 1);
}

// Relies on the door types being numbered after the other entity types.
int32_t entityItem(int32_t type) { return type >= ENTITY_DOOR_A_CLOSED ? ITEM_DOOR : ITEM_ENTITY_FIRST + type; }

}  // namespace

std::optional<int32_t> itemAt(const Terrain& terrain, const RailManager& rails, const BlockPos& cell, int32_t face) {
    if (cartIn(rails, cell)) return ITEM_CART;
    const uint8_t v = terrain.getBlockOrAir(cell.x, cell.y, cell.z);
    switch (blockRow(v).kind) {
        case BlockKind::Cube:
            for (const Entity& e : terrain.entitiesAt(cell.x, cell.y, cell.z, ENTITY_ANY))
                if (e.dir == face) return entityItem(e.type);
            // Cube items run one behind block values: value 3 gives item 2.
            return int32_t(v) - 1;
        case BlockKind::Fence: return ITEM_FENCE;
        case BlockKind::DoorCell: return ITEM_DOOR;
        case BlockKind::EntityCell: {
            const std::vector<Entity> here = terrain.entitiesAt(cell.x, cell.y, cell.z, ENTITY_ANY);
            if (here.empty()) return std::nullopt;
            return entityItem(here.front().type);
        }
        case BlockKind::Air:
        case BlockKind::Unused: return std::nullopt;
    }
    return std::nullopt;
}

}  // namespace kw
