#include "World/WorldEdit.h"

#include <cstdlib>
#include <vector>

#include "World/BlockTable.h"
#include "World/RailManager.h"
#include "World/Terrain.h"

namespace kw {

namespace {

bool isDoorType(int32_t type) { return type >= ENTITY_DOOR_A_CLOSED && type <= ENTITY_DOOR_B_OPEN; }

int32_t toggledDoor(int32_t type) {
    switch (type) {
        case ENTITY_DOOR_A_CLOSED: return ENTITY_DOOR_A_OPEN;
        case ENTITY_DOOR_A_OPEN: return ENTITY_DOOR_A_CLOSED;
        case ENTITY_DOOR_B_CLOSED: return ENTITY_DOOR_B_OPEN;
        default: return ENTITY_DOOR_B_CLOSED;
    }
}

// The first door among the entities of one cell, or nullptr.
const Entity* findDoor(const std::vector<Entity>& list) {
    for (const Entity& e : list) {
        if (isDoorType(e.type)) return &e;
    }
    return nullptr;
}

// Items the player's own cells refuse (or lift the player for): solid
// cubes, glass, standing sprites and fences. Wall sprites, rails and doors
// are not tested against the player, nor the igniter and the animal item,
// which put no block down.
bool blocksPlayer(uint8_t item) {
    const bool cube = item < ITEM_ENTITY_FIRST && item != ITEM_IGNITER && item != ITEM_ANIMAL;
    return cube || (item >= 65 && item <= 68) || item == ITEM_FENCE;
}

void putDone(EditContext& ctx) {
    ctx.effects.startPut();
    ctx.effects.playEffect(SoundId::Put);
}

// The door lookup at t and the cell below it; the door's entity is replaced
// by its toggled type with the clicked face as dir.
void toggleDoor(EditContext& ctx, const BlockPos& t, int32_t face) {
    BlockPos at = t;
    const std::vector<Entity> here = ctx.terrain.entitiesAt(t.x, t.y, t.z, ENTITY_ANY);
    const Entity* door = findDoor(here);
    std::vector<Entity> below;
    if (!door) {
        below = ctx.terrain.entitiesAt(t.x, t.y - 1, t.z, ENTITY_ANY);
        door = findDoor(below);
        at = BlockPos(t.x, t.y - 1, t.z);
    }
    // A door cell whose entity is gone (a blast took it) has nothing to turn.
    if (!door) return;
    const int32_t type = toggledDoor(door->type);
    ctx.terrain.removeEntitiesAt(at.x, at.y, at.z, ENTITY_ANY);
    ctx.terrain.addEntity(Entity(at.x, at.y, at.z, type, face));
}

void putEntity(EditContext& ctx, const BlockPos& t, const BlockPos& n, int32_t face, int32_t type, bool newDoor) {
    if (type == ENTITY_WALL_SPRITE && (face == FACE_BOTTOM || face == FACE_TOP)) return;
    const bool mustStand = type == ENTITY_STANDING_A || type == ENTITY_STANDING_B || type == ENTITY_RAIL || newDoor;
    if (mustStand && face != FACE_TOP) return;
    if (type == ENTITY_LIGHT && face == FACE_BOTTOM) return;
    // A door needs its upper cell free and inside the world: it would
    // otherwise overwrite the block above or write past the grid's top.
    if (newDoor && ctx.terrain.getBlockOrAir(n.x, n.y + 1, n.z) != BLOCK_AIR) return;
    if (newDoor && !Terrain::inBounds(n.x, n.y + 1, n.z)) return;

    const bool inNewCell = type == ENTITY_GLASS || type == ENTITY_STANDING_A || type == ENTITY_STANDING_B ||
                           (type == ENTITY_LIGHT && face == FACE_TOP) || newDoor;
    // Wall and light sprites on a side face, and rails, belong to the block they are attached to.
    const BlockPos p = inNewCell ? n : t;
    if (type == ENTITY_RAIL) ctx.rails.addRail(p);
    if (!ctx.terrain.addEntity(Entity(p.x, p.y, p.z, type, face))) return;
    if (newDoor) {
        ctx.terrain.changeBlock(n.x, n.y, n.z, BLOCK_DOOR);
        ctx.terrain.changeBlock(n.x, n.y + 1, n.z, BLOCK_DOOR);
    } else if (inNewCell) {
        ctx.terrain.changeBlock(n.x, n.y, n.z, BLOCK_ENTITY);
    }
    putDone(ctx);
}

}  // namespace

BlockPos neighbourAcross(const BlockPos& t, int32_t face) {
    // A face number outside the six counts as the top.
    const int32_t* d = FACE_OFFSET[face >= 0 && face < FACE_COUNT ? face : FACE_TOP];
    return {t.x + d[0], t.y + d[1], t.z + d[2]};
}

void putItem(EditContext& ctx, const BlockPos& t, const BlockPos& n, int32_t face, uint8_t& selectedItem) {
    Terrain& terrain = ctx.terrain;
    const bool targetIsDoor = terrain.getBlockOrAir(t.x, t.y, t.z) == BLOCK_DOOR;
    if (terrain.getBlockOrAir(n.x, n.y, n.z) != BLOCK_AIR) return;

    const Vec3 eye = ctx.player.position;
    const int32_t cx = static_cast<int32_t>(eye.x);
    const int32_t cz = static_cast<int32_t>(eye.z);
    const int32_t feet = static_cast<int32_t>(eye.y) - 1;
    if (n.x == cx && n.z == cz && blocksPlayer(selectedItem)) {
        if (n.y == feet) {
            if (!terrain.isFree(cx, static_cast<int32_t>(eye.y + 1), cz)) return;
            ctx.player.position = eye + Vec3(0, 1, 0);
        } else if (n.y == feet + 1) {
            return;
        }
    }

    if (targetIsDoor) selectedItem = ITEM_DOOR;
    const uint8_t item = selectedItem;
    if (!isPickerItem(item)) return;

    if (item >= ITEM_ENTITY_FIRST && item <= ITEM_DOOR) {
        if (targetIsDoor) {
            toggleDoor(ctx, t, face);
            return;
        }
        if (item == ITEM_DOOR) {
            const int32_t type = std::abs(cz - n.z) < std::abs(cx - n.x) ? ENTITY_DOOR_A_CLOSED : ENTITY_DOOR_B_CLOSED;
            putEntity(ctx, t, n, face, type, true);
        } else {
            putEntity(ctx, t, n, face, item - ITEM_ENTITY_FIRST, false);
        }
        return;
    }

    if (item == ITEM_IGNITER) {
        ctx.effects.startExplosion(n.x, n.y, n.z, ITEM_IGNITER, terrain.groundBelow(n.x, n.y, n.z));
        ctx.effects.armExplosives(n);
        putDone(ctx);
    } else if (item == ITEM_ANIMAL) {
        ctx.effects.spawnAnimal(n.x + 0.5f, n.y + 0.5f, n.z + 0.5f);
        putDone(ctx);
    } else if (item == ITEM_CART) {
        // Nobody moves the cart from under a player riding it elsewhere.
        if (!ctx.rails.hasRail(t) || ctx.rails.isRiddenElsewhere()) return;
        ctx.rails.placeCart(n);
        putDone(ctx);
    } else {
        terrain.changeBlock(n.x, n.y, n.z, static_cast<uint8_t>(item + 1));
        putDone(ctx);
    }
}

void digBlock(EditContext& ctx, const BlockPos& t, int32_t face) {
    Terrain& terrain = ctx.terrain;
    const uint8_t v = terrain.getBlockOrAir(t.x, t.y, t.z);
    if (v == BLOCK_AIR) return;
    ctx.effects.startSwing();

    if (t.y <= 0) {
        // The bottom layer stays; only a rail lying on it can be taken.
        if (t.y == 0 && ctx.rails.removeRail(t)) {
            terrain.removeEntitiesAt(t.x, t.y, t.z, ENTITY_ANY);
            ctx.effects.playEffect(SoundId::Dig);
        }
        return;
    }

    const int32_t ground = terrain.groundBelow(t.x, t.y, t.z);
    const BlockRow& row = blockRow(v);
    // Placeholders and fences go whole, with whatever stands in their cell.
    if (row.kind == BlockKind::DoorCell || row.kind == BlockKind::EntityCell || row.kind == BlockKind::Fence) {
        if (row.kind == BlockKind::DoorCell) {
            const BlockPos other(t.x, terrain.doorPartnerY(t.x, t.y, t.z), t.z);
            if (Terrain::inBounds(other.x, other.y, other.z) &&
                terrain.getBlockOrAir(other.x, other.y, other.z) == BLOCK_DOOR) {
                terrain.removeEntitiesAt(other.x, other.y, other.z, ENTITY_ANY);
                ctx.effects.startExplosion(other.x, other.y, other.z, PLACEHOLDER_TILE, ground);
                terrain.changeBlock(other.x, other.y, other.z, BLOCK_AIR);
            }
        }
        terrain.removeEntitiesAt(t.x, t.y, t.z, ENTITY_ANY);
        ctx.rails.removeRail(t);
        ctx.effects.startExplosion(t.x, t.y, t.z, PLACEHOLDER_TILE, ground);
        terrain.changeBlock(t.x, t.y, t.z, BLOCK_AIR);
    } else if (terrain.removeEntitiesAt(t.x, t.y, t.z, face)) {
        // Something is attached to the block: only what hangs on the clicked face goes.
        if (face == FACE_TOP) ctx.rails.removeRail(t);
        ctx.effects.startExplosion(t.x, t.y, t.z, PLACEHOLDER_TILE, ground);
    } else {
        ctx.effects.startExplosion(t.x, t.y, t.z, row.burstTile, ground);
        terrain.changeBlock(t.x, t.y, t.z, BLOCK_AIR);
    }
    ctx.effects.playEffect(SoundId::Dig);
}

}  // namespace kw
