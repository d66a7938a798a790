// The hotbar, its file beside a slot world's, pick block and the items'
// names: the slots step and wrap, a hostile file is no hotbar, and what
// lies under the crosshair gives the item a player would expect.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "Core/Files.h"
#include "World/BlockTable.h"
#include "World/Hotbar.h"
#include "World/Items.h"
#include "World/PickBlock.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "WorldTestSupport.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

// Slots run from 0 to 8 and wrap at both ends, so one step back from the fresh hotbar's slot 0
// lands on 8.
TEST(Hotbar, SlotsAreTakenSteppedRoundTheEndsAndFilled) {
    Hotbar h;
    EXPECT_EQ(h.held, 0);
    EXPECT_EQ(h.heldItem(), 0);
    h.step(-1);
    EXPECT_EQ(h.held, 8);
    // Only the sign counts: adding the full 3 would give 8 + 3 = 11, which wraps to slot 2, while
    // a single step goes from 8 to 0.
    h.step(+3);  // a notch is one slot, however far the wheel went
    EXPECT_EQ(h.held, 0);
    h.take(4);
    h.fill(ITEM_DOOR);
    EXPECT_EQ(h.heldItem(), ITEM_DOOR);
    // Numbers just outside 0 to 8 are ignored, not wrapped or clamped, so slot 4 stays held.
    h.take(9);
    h.take(-1);
    EXPECT_EQ(h.held, 4);
    // A refused item leaves the slot as it was; the door from the earlier fill is still there.
    h.fill(150);  // no picker item
    h.fill(-1);
    EXPECT_EQ(h.heldItem(), ITEM_DOOR);
    // Slot 0 was never filled and still has its first item, which shows that fill writes the held
    // slot alone.
    h.take(0);
    EXPECT_EQ(h.heldItem(), 0);
}

// One candidate file: its complete bytes, and whether parsing them must give a hotbar at all.
struct FileCase {
    const char* what;
    std::vector<unsigned char> bytes;
    bool usable;
};

TEST(Hotbar, TheFileIsTenBytesOfAHeldSlotAndNinePickerItems) {
    // Byte 0 is the held slot and bytes 1 to 9 are the items of slots 0 to 8. Each refused row
    // spoils the first one in a single respect: the length, the held slot or one item.
    const std::vector<FileCase> cases = {
        {"whole", {3, 0, 1, 2, 69, 70, 200, 201, 63, 45}, true},
        {"empty", {}, false},
        {"short", {3, 0, 1, 2, 69, 70, 200, 201, 63}, false},
        {"long", {3, 0, 1, 2, 69, 70, 200, 201, 63, 45, 0}, false},
        {"held slot 9", {9, 0, 1, 2, 69, 70, 200, 201, 63, 45}, false},
        {"held slot 255", {255, 0, 1, 2, 69, 70, 200, 201, 63, 45}, false},
        {"item 71", {0, 0, 1, 2, 69, 71, 200, 201, 63, 45}, false},
        {"item 255", {0, 0, 1, 2, 69, 70, 200, 201, 63, 255}, false},
    };
    for (const FileCase& c : cases) {
        SCOPED_TRACE(c.what);
        const std::optional<Hotbar> h = parseHotbar(c.bytes.data(), c.bytes.size());
        ASSERT_EQ(h.has_value(), c.usable);
        // A refused file has no hotbar to look into, so the checks below run for the usable row
        // alone.
        if (!h) continue;
        // In the usable row byte 0 is 3, so the held item is byte 4, which is 69, and items[5] is
        // byte 6, which is 200.
        EXPECT_EQ(h->held, 3);
        EXPECT_EQ(h->heldItem(), ITEM_RAIL);
        EXPECT_EQ(h->items[5], ITEM_CART);
        // Encoding the parsed hotbar must give back the very bytes it came from, so loading and
        // saving lose nothing.
        const auto back = encodeHotbar(*h);
        EXPECT_EQ(std::vector<unsigned char>(back.begin(), back.end()), c.bytes);
    }
}

class HotbarFile : public kwtest::ScratchDirTest {};

TEST_F(HotbarFile, AWorldWithoutOneStartsWithTheNewPlayersAndDeletingTheWorldTakesIt) {
    EXPECT_EQ(loadHotbar("World1.dump"), Hotbar{});
    // The length and the items are fine here; the held slot 9 alone makes the file unusable, and
    // the load falls back to the default hotbar as if there were no file.
    writeBytes("World1.dump.hotbar", {9, 0, 0, 0, 0, 0, 0, 0, 0, 0});
    EXPECT_EQ(loadHotbar("World1.dump"), Hotbar{}) << "a hostile file is no hotbar";
    Hotbar h;
    h.take(2);
    h.fill(ITEM_RAIL);
    ASSERT_TRUE(saveHotbar("World1.dump", h));
    // Held slot 2 is written as byte 0, and the rail filled into slot 2 stands at byte 3, one
    // further on because of that leading byte.
    EXPECT_EQ(readWholeFile("World1.dump.hotbar", 100),
              (std::vector<unsigned char>{2, 0, 0, ITEM_RAIL, 0, 0, 0, 0, 0, 0}));
    EXPECT_EQ(loadHotbar("World1.dump"), h);
    EXPECT_EQ(loadHotbar("World2.dump"), Hotbar{});
    // The world's own file is put beside the hotbar before the delete. A hotbar left behind would
    // be loaded again by the next world saved under this name.
    writeBytes("World1.dump", {0});
    deleteWorld("World1.dump");
    EXPECT_FALSE(fileExists("World1.dump.hotbar"));
}

TEST(ItemNames, EveryPickerItemHasTheBlockTablesName) {
    EXPECT_STREQ(itemName(0), "Grass");
    EXPECT_STREQ(itemName(1), "Dirt");
    EXPECT_STREQ(itemName(ITEM_IGNITER), "Igniter");
    EXPECT_STREQ(itemName(ITEM_ANIMAL), "Animal");
    EXPECT_STREQ(itemName(64), "Ladder");
    EXPECT_STREQ(itemName(ITEM_GLASS), "Glass");
    EXPECT_STREQ(itemName(ITEM_RAIL), "Rail");
    EXPECT_STREQ(itemName(ITEM_DOOR), "Door");
    EXPECT_STREQ(itemName(ITEM_CART), "Cart");
    EXPECT_STREQ(itemName(ITEM_FENCE), "Fence");
    // The sweep runs past both ends of the byte range's picker items and ties two functions
    // together: a name is non-empty exactly when isPickerItem says yes. Even -1 needs a real,
    // empty string, since std::string cannot be built from a null pointer.
    for (int32_t item = -1; item < 256; ++item)
        EXPECT_EQ(isPickerItem(item), std::string(itemName(item)).size() > 0) << item;
}

class PickBlock : public ::testing::Test {
protected:
    void SetUp() override {
        terrain = kwtest::makeTerrain(TERRAIN_FLAT);
        // The manager is given a pointer to the terrain, so the terrain has to exist first.
        rails = std::make_unique<RailManager>(terrain.get());
    }
    std::optional<int32_t> at(int x, int y, int z, int32_t face = FACE_TOP) {
        return itemAt(*terrain, *rails, BlockPos(x, y, z), face);
    }
    std::unique_ptr<Terrain> terrain;
    // Declared after the terrain so that it is destroyed before it; members go in reverse order.
    std::unique_ptr<RailManager> rails;
};

TEST_F(PickBlock, CellsAndEntitiesGiveTheItemsThatMakeThem) {
    terrain->setBlock(10, 2, 10, 14);  // bricks: cell value 14 is item 13
    EXPECT_EQ(at(10, 2, 10), 13);
    // Air is cell value 0, and the rule of value minus one would make it item -1, so it has to be
    // told apart as no item.
    EXPECT_EQ(at(10, 3, 10), std::nullopt) << "air";
    terrain->setBlock(11, 2, 10, BLOCK_FENCE);
    EXPECT_EQ(at(11, 2, 10), ITEM_FENCE);
    terrain->setBlock(12, 2, 10, BLOCK_DOOR);
    terrain->setBlock(12, 3, 10, BLOCK_DOOR);
    // The door's entity is put in the lower cell alone, yet picking the upper cell gives the door
    // too.
    terrain->addEntity(Entity(12, 2, 10, ENTITY_DOOR_B_OPEN, FACE_TOP));
    EXPECT_EQ(at(12, 3, 10), ITEM_DOOR) << "the upper cell of a door";
    terrain->setBlock(13, 2, 10, BLOCK_ENTITY);
    terrain->addEntity(Entity(13, 2, 10, ENTITY_GLASS, FACE_TOP));
    // The glass was added with FACE_TOP and is picked from FACE_POS_X: inside a placeholder cell
    // the side looked at need not match the entity's.
    EXPECT_EQ(at(13, 2, 10, FACE_POS_X), ITEM_GLASS);
    terrain->setBlock(14, 2, 10, BLOCK_ENTITY);
    EXPECT_EQ(at(14, 2, 10), std::nullopt) << "a placeholder with nothing in it";
    terrain->setBlock(15, 2, 10, 70);  // no block of the game
    EXPECT_EQ(at(15, 2, 10), std::nullopt);
    // A ladder on a cube's side: looked at on that side, else the cube.
    terrain->addEntity(Entity(10, 2, 10, ENTITY_WALL_SPRITE, FACE_NEG_X));
    EXPECT_EQ(at(10, 2, 10, FACE_NEG_X), 64);
    EXPECT_EQ(at(10, 2, 10, FACE_POS_X), 13);
}

TEST_F(PickBlock, ARailOnTopAndTheCartStandingOnIt) {
    const uint8_t ground = terrain->getBlockOrAir(20, 1, 20);
    ASSERT_NE(ground, BLOCK_AIR);
    terrain->addEntity(Entity(20, 1, 20, ENTITY_RAIL, FACE_TOP));
    // The rail is made known twice, as an entity of the terrain and to the manager that handles
    // the cart below.
    rails->addRail(BlockPos(20, 1, 20));
    EXPECT_EQ(at(20, 1, 20, FACE_TOP), ITEM_RAIL);
    EXPECT_EQ(at(20, 1, 20, FACE_NEG_Z), ground - 1) << "the cube's side is the cube";
    // The cart is placed in the cell above the ground block that carries the rail, and is found
    // both from that block's top and from its own cell.
    rails->placeCart(BlockPos(20, 2, 20));
    EXPECT_EQ(at(20, 1, 20, FACE_TOP), ITEM_CART) << "the cart over its rail";
    EXPECT_EQ(at(20, 2, 20), ITEM_CART);
    EXPECT_EQ(at(21, 1, 20), ground - 1);
}

}  // namespace
