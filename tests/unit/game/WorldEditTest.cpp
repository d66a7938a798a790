// The click rules on small hand-built worlds: what a put or a dig changes
// in the grid, the entity list and the rail set, and which effects it reports.
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldEdit.h"

namespace {

using kw::BlockPos;

class EffectLog : public kw::IEditEffects {
public:
    void startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) override {
        log.push_back("burst " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z) + " tile " +
                      std::to_string(tile) + " floor " + std::to_string(floorY));
    }
    void startPut() override { log.push_back("put"); }
    void startSwing() override { log.push_back("swing"); }
    void playEffect(kw::SoundId id) override {
        log.push_back(id == kw::SoundId::Put ? "sound put" : id == kw::SoundId::Dig ? "sound dig" : "sound other");
    }
    void armExplosives(const BlockPos& c) override {
        log.push_back("arm " + std::to_string(c.x) + "," + std::to_string(c.y) + "," + std::to_string(c.z));
    }
    void spawnAnimal(float x, float y, float z) override {
        log.push_back("animal " + std::to_string(x) + "," + std::to_string(y) + "," + std::to_string(z));
    }
    std::vector<std::string> log;
};

// A floor of stone (value 2) at y = 0..9 under a 20 x 20 patch; the player's
// eye at (5.5, 12, 5.5), so its body fills cells 11 and 12 of column (5, 5).
class WorldEditTest : public ::testing::Test {
protected:
    void SetUp() override {
        terrain = std::make_unique<kw::Terrain>(kw::TERRAIN_EMPTY, 0);
        for (int x = 0; x < 20; ++x)
            for (int z = 0; z < 20; ++z)
                for (int y = 0; y < 10; ++y) terrain->setBlock(x, y, z, 2);
        rails = std::make_unique<kw::RailManager>(terrain.get());
        player = kw::PlayerBody();
        player.position = kw::Vec3(5.5f, 12.0f, 5.5f);
    }
    kw::EditContext ctx() { return kw::EditContext{*terrain, *rails, player, effects}; }
    void put(const BlockPos& t, int32_t face, uint8_t& item) {
        kw::EditContext c = ctx();
        kw::putItem(c, t, kw::neighbourAcross(t, face), face, item);
    }
    void dig(const BlockPos& t, int32_t face) {
        kw::EditContext c = ctx();
        kw::digBlock(c, t, face);
    }
    uint8_t cell(int x, int y, int z) const { return terrain->getBlockOrAir(x, y, z); }

    std::unique_ptr<kw::Terrain> terrain;
    std::unique_ptr<kw::RailManager> rails;
    kw::PlayerBody player;
    EffectLog effects;
};

TEST_F(WorldEditTest, NeighbourAcrossEachFace) {
    const BlockPos t(10, 20, 30);
    const BlockPos expected[6] = {{10, 20, 31}, {10, 20, 29}, {9, 20, 30}, {11, 20, 30}, {10, 19, 30}, {10, 21, 30}};
    for (int f = 0; f < 6; ++f) EXPECT_EQ(kw::neighbourAcross(t, f), expected[f]) << "face " << f;
}

TEST_F(WorldEditTest, CubeIntoTheFeetCellLiftsThePlayerAndTheHeadCellIsRefused) {
    // Eye at y 12: the body fills cells 11 and 12 of column (5, 5).
    terrain->setBlock(5, 10, 5, 0);  // a hole, so the column has a block face to click below the feet
    uint8_t item = 3;
    player.position = kw::Vec3(5.5f, 11.0f, 5.5f);  // feet 10, head 11
    put(BlockPos(5, 9, 5), kw::FACE_TOP, item);
    EXPECT_EQ(cell(5, 10, 5), 4);
    EXPECT_FLOAT_EQ(player.position.y, 12.0f);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"put", "sound put"}));

    // Now the head cell is y 12; build a pillar beside and click its side into the head cell.
    effects.log.clear();
    terrain->setBlock(6, 12, 5, 2);
    put(BlockPos(6, 12, 5), kw::FACE_NEG_X, item);
    EXPECT_EQ(cell(5, 12, 5), 0);
    EXPECT_TRUE(effects.log.empty());
}

TEST_F(WorldEditTest, LiftAgainstACeilingIsRefused) {
    terrain->setBlock(5, 10, 5, 0);
    player.position = kw::Vec3(5.5f, 11.0f, 5.5f);
    terrain->setBlock(5, 12, 5, 2);  // the cell above the head
    uint8_t item = 3;
    put(BlockPos(5, 9, 5), kw::FACE_TOP, item);
    EXPECT_EQ(cell(5, 10, 5), 0);
    EXPECT_FLOAT_EQ(player.position.y, 11.0f);
    EXPECT_TRUE(effects.log.empty());
}

TEST_F(WorldEditTest, WallSpritesRailsAndDoorsAreNotTestedAgainstThePlayer) {
    // Eye 11.0: feet cell 10 of column (5,5) is the cell above block (5,9,5).
    player.position = kw::Vec3(5.5f, 11.0f, 5.5f);
    uint8_t rail = kw::ITEM_RAIL;
    put(BlockPos(5, 9, 5), kw::FACE_TOP, rail);
    EXPECT_TRUE(rails->hasRail(5, 9, 5));
    EXPECT_EQ(terrain->entitiesAt(5, 9, 5, kw::ENTITY_RAIL).size(), 1u);
    EXPECT_FLOAT_EQ(player.position.y, 11.0f);

    uint8_t glass = 66;  // glass does count: it lifts the player
    put(BlockPos(6, 9, 5), kw::FACE_TOP, glass);
    EXPECT_EQ(cell(6, 10, 5), kw::BLOCK_ENTITY);
    EXPECT_FLOAT_EQ(player.position.y, 11.0f);  // not the player's column
}

struct FaceRule {
    uint8_t item;
    int32_t face;
    bool placed;
    bool inNewCell;  // the entity sits in the neighbour cell (a placeholder), not on the block
};

TEST_F(WorldEditTest, EntityFaceRules) {
    const FaceRule rules[] = {
        {64, kw::FACE_POS_X, true, false},  {64, kw::FACE_TOP, false, false},   {64, kw::FACE_BOTTOM, false, false},
        {65, kw::FACE_TOP, true, true},     {65, kw::FACE_POS_Z, true, false},  {65, kw::FACE_BOTTOM, false, false},
        {66, kw::FACE_NEG_X, true, true},   {66, kw::FACE_BOTTOM, true, true},  {67, kw::FACE_TOP, true, true},
        {67, kw::FACE_POS_X, false, false}, {68, kw::FACE_NEG_Z, false, false}, {69, kw::FACE_TOP, true, false},
        {69, kw::FACE_POS_X, false, false}, {70, kw::FACE_POS_X, false, false},
    };
    for (const FaceRule& r : rules) {
        SetUp();
        effects.log.clear();
        // A lone block in the air at (12, 14, 12), so every face has a free neighbour.
        terrain->setBlock(12, 14, 12, 2);
        const BlockPos t(12, 14, 12);
        const BlockPos n = kw::neighbourAcross(t, r.face);
        uint8_t item = r.item;
        put(t, r.face, item);
        const BlockPos p = r.inNewCell ? n : t;
        const size_t found = terrain->entitiesAt(p.x, p.y, p.z, kw::ENTITY_ANY).size();
        EXPECT_EQ(found, r.placed ? 1u : 0u) << "item " << int(r.item) << " face " << r.face;
        EXPECT_EQ(terrain->allEntities().size(), r.placed ? 1u : 0u) << "item " << int(r.item) << " face " << r.face;
        EXPECT_EQ(cell(n.x, n.y, n.z), r.placed && r.inNewCell ? kw::BLOCK_ENTITY : kw::BLOCK_AIR)
            << "item " << int(r.item) << " face " << r.face;
        EXPECT_EQ(effects.log.empty(), !r.placed);
    }
}

TEST_F(WorldEditTest, DoorPlacedToggledFromEitherHalfAndDug) {
    uint8_t item = kw::ITEM_DOOR;
    // The player at (5.5, 12, 5.5) looks at block (5, 9, 8): |cz - n.z| = 3 >= |cx - n.x| = 0 -> type 8.
    put(BlockPos(5, 9, 8), kw::FACE_TOP, item);
    EXPECT_EQ(cell(5, 10, 8), kw::BLOCK_DOOR);
    EXPECT_EQ(cell(5, 11, 8), kw::BLOCK_DOOR);
    ASSERT_EQ(terrain->entitiesAt(5, 10, 8, kw::ENTITY_ANY).size(), 1u);
    EXPECT_EQ(terrain->entitiesAt(5, 10, 8, kw::ENTITY_ANY)[0].type, kw::ENTITY_DOOR_B_CLOSED);

    // Right-clicking the upper half's side with a cube in hand opens the door, finds the entity below.
    effects.log.clear();
    uint8_t cube = 3;
    put(BlockPos(5, 11, 8), kw::FACE_NEG_X, cube);
    EXPECT_EQ(cube, kw::ITEM_DOOR);
    ASSERT_EQ(terrain->entitiesAt(5, 10, 8, kw::ENTITY_ANY).size(), 1u);
    EXPECT_EQ(terrain->entitiesAt(5, 10, 8, kw::ENTITY_ANY)[0].type, kw::ENTITY_DOOR_B_OPEN);
    EXPECT_EQ(terrain->entitiesAt(5, 10, 8, kw::ENTITY_ANY)[0].dir, kw::FACE_NEG_X);
    EXPECT_TRUE(effects.log.empty());  // a toggle makes no sound and no hand movement
    EXPECT_EQ(cell(4, 11, 8), kw::BLOCK_AIR);

    // Digging the lower half takes both cells and the entity.
    dig(BlockPos(5, 10, 8), kw::FACE_NEG_X);
    EXPECT_EQ(cell(5, 10, 8), 0);
    EXPECT_EQ(cell(5, 11, 8), 0);
    EXPECT_TRUE(terrain->allEntities().empty());
}

// Two doors stacked in column (12, 12) at y 10-11 and 12-13, with a block
// above them: digging any of the four halves takes exactly that half's door.
TEST_F(WorldEditTest, DiggingAHalfOfStackedDoorsTakesOnlyItsOwnDoor) {
    struct Case {
        int32_t dugY;
        int32_t goneLower;  // the lower cell of the door that must go
    };
    const Case cases[] = {{10, 10}, {11, 10}, {12, 12}, {13, 12}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "dig y " << c.dugY);
        SetUp();
        for (int32_t y = 10; y <= 13; ++y) terrain->setBlock(12, y, 12, kw::BLOCK_DOOR);
        terrain->setBlock(12, 14, 12, 7);
        terrain->addEntity(kw::Entity(12, 10, 12, kw::ENTITY_DOOR_A_CLOSED, kw::FACE_TOP));
        terrain->addEntity(kw::Entity(12, 12, 12, kw::ENTITY_DOOR_B_OPEN, kw::FACE_TOP));
        std::vector<uint8_t> before;
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 20; ++y)
                for (int z = 0; z < 24; ++z) before.push_back(cell(x, y, z));

        dig(BlockPos(12, c.dugY, 12), kw::FACE_NEG_X);

        const int32_t keptLower = c.goneLower == 10 ? 12 : 10;
        EXPECT_EQ(cell(12, c.goneLower, 12), kw::BLOCK_AIR);
        EXPECT_EQ(cell(12, c.goneLower + 1, 12), kw::BLOCK_AIR);
        EXPECT_EQ(cell(12, keptLower, 12), kw::BLOCK_DOOR);
        EXPECT_EQ(cell(12, keptLower + 1, 12), kw::BLOCK_DOOR);
        ASSERT_EQ(terrain->allEntities().size(), 1u);
        EXPECT_EQ(terrain->allEntities()[0].y, keptLower);
        size_t i = 0;
        int changed = 0;
        for (int x = 0; x < 24; ++x)
            for (int y = 0; y < 20; ++y)
                for (int z = 0; z < 24; ++z, ++i) changed += before[i] != cell(x, y, z);
        EXPECT_EQ(changed, 2);
    }
}

// A door cell left without its entity (a damaged file) goes alone: the
// block above it stays.
TEST_F(WorldEditTest, DiggingADoorCellWithoutItsEntityTakesOnlyThatCell) {
    terrain->setBlock(12, 10, 12, kw::BLOCK_DOOR);
    terrain->setBlock(12, 11, 12, 7);
    dig(BlockPos(12, 10, 12), kw::FACE_NEG_X);
    EXPECT_EQ(cell(12, 10, 12), kw::BLOCK_AIR);
    EXPECT_EQ(cell(12, 11, 12), 7);
    EXPECT_EQ(cell(12, 9, 12), 2);
}

TEST_F(WorldEditTest, DoorNeedsAFreeCellAboveInsideTheWorld) {
    terrain->setBlock(8, 11, 8, 2);
    uint8_t item = kw::ITEM_DOOR;
    put(BlockPos(8, 9, 8), kw::FACE_TOP, item);  // cell 10 free, 11 taken
    EXPECT_EQ(cell(8, 10, 8), 0);
    EXPECT_EQ(cell(8, 11, 8), 2);
    EXPECT_TRUE(terrain->allEntities().empty());

    terrain->setBlock(8, 62, 8, 2);
    put(BlockPos(8, 62, 8), kw::FACE_TOP, item);  // the upper half would be y 64
    EXPECT_EQ(cell(8, 63, 8), 0);
    EXPECT_TRUE(terrain->allEntities().empty());
}

// The igniter and the animal item put no block down: aimed into the feet
// cell they neither lift the player nor are refused in the head cell.
TEST_F(WorldEditTest, IgniterAndAnimalIntoThePlayersCellsLiftNobody) {
    terrain->setBlock(5, 10, 5, 0);
    player.position = kw::Vec3(5.5f, 11.0f, 5.5f);  // feet 10, head 11
    for (uint8_t item : {uint8_t(kw::ITEM_IGNITER), uint8_t(kw::ITEM_ANIMAL)}) {
        SCOPED_TRACE(int(item));
        effects.log.clear();
        uint8_t held = item;
        put(BlockPos(5, 9, 5), kw::FACE_TOP, held);  // into the feet cell
        EXPECT_FLOAT_EQ(player.position.y, 11.0f);
        EXPECT_EQ(cell(5, 10, 5), 0);
        ASSERT_FALSE(effects.log.empty());
        EXPECT_EQ(effects.log.back(), "sound put");
    }
    effects.log.clear();
    terrain->setBlock(6, 11, 5, 2);
    uint8_t igniter = kw::ITEM_IGNITER;
    put(BlockPos(6, 11, 5), kw::FACE_NEG_X, igniter);  // into the head cell
    ASSERT_FALSE(effects.log.empty()) << "refused";
    EXPECT_EQ(effects.log.back(), "sound put");
    EXPECT_FLOAT_EQ(player.position.y, 11.0f);
}

TEST_F(WorldEditTest, DiggingTheBottomLayerTakesOnlyARail) {
    terrain->setBlock(15, 1, 15, 0);
    dig(BlockPos(15, 0, 15), kw::FACE_TOP);
    EXPECT_EQ(cell(15, 0, 15), 2);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"swing"}));

    effects.log.clear();
    terrain->addEntity(kw::Entity(15, 0, 15, kw::ENTITY_RAIL, kw::FACE_TOP));
    rails->addRail(BlockPos(15, 0, 15));
    dig(BlockPos(15, 0, 15), kw::FACE_TOP);
    EXPECT_EQ(cell(15, 0, 15), 2);
    EXPECT_FALSE(rails->hasRail(15, 0, 15));
    EXPECT_TRUE(terrain->allEntities().empty());
    EXPECT_EQ(effects.log, (std::vector<std::string>{"swing", "sound dig"}));
}

TEST_F(WorldEditTest, ABlockCarryingASpriteOnAnotherFaceStaysButStillDigs) {
    terrain->addEntity(kw::Entity(3, 9, 3, kw::ENTITY_WALL_SPRITE, kw::FACE_POS_X));
    dig(BlockPos(3, 9, 3), kw::FACE_TOP);
    EXPECT_EQ(cell(3, 9, 3), 2);
    EXPECT_EQ(terrain->allEntities().size(), 1u);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"swing", "burst 3,9,3 tile 6 floor 8", "sound dig"}));

    // On the face it hangs on, the sprite goes and the block still stays.
    effects.log.clear();
    dig(BlockPos(3, 9, 3), kw::FACE_POS_X);
    EXPECT_EQ(cell(3, 9, 3), 2);
    EXPECT_TRUE(terrain->allEntities().empty());
}

TEST_F(WorldEditTest, DiggingAPlainBlockShowsItsOwnCell) {
    dig(BlockPos(3, 9, 3), kw::FACE_TOP);
    EXPECT_EQ(cell(3, 9, 3), 0);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"swing", "burst 3,9,3 tile 1 floor 8", "sound dig"}));
}

TEST_F(WorldEditTest, DiggingTheRailFaceDropsTheRailAndTheCartOnIt) {
    uint8_t rail = kw::ITEM_RAIL;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, rail);
    put(BlockPos(4, 9, 3), kw::FACE_TOP, rail);
    uint8_t cart = kw::ITEM_CART;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, cart);
    EXPECT_TRUE(rails->isCartPlaced());
    dig(BlockPos(3, 9, 3), kw::FACE_TOP);
    EXPECT_FALSE(rails->hasRail(3, 9, 3));
    EXPECT_TRUE(rails->hasRail(4, 9, 3));
    EXPECT_FALSE(rails->isCartPlaced());
    EXPECT_EQ(cell(3, 9, 3), 2);
}

TEST_F(WorldEditTest, CartOnlyOnARailAndSpecialItemsPlaceNoBlock) {
    uint8_t cart = kw::ITEM_CART;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, cart);
    EXPECT_FALSE(rails->isCartPlaced());
    EXPECT_TRUE(effects.log.empty());

    uint8_t igniter = kw::ITEM_IGNITER;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, igniter);
    uint8_t animal = kw::ITEM_ANIMAL;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, animal);
    EXPECT_EQ(cell(3, 10, 3), 0);
    EXPECT_EQ(effects.log, (std::vector<std::string>{"burst 3,10,3 tile 45 floor 9", "arm 3,10,3", "put", "sound put",
                                                     "animal 3.500000,10.500000,3.500000", "put", "sound put"}));
}

TEST_F(WorldEditTest, FenceAndCubesSetTheirCellValues) {
    uint8_t fence = kw::ITEM_FENCE;
    put(BlockPos(3, 9, 3), kw::FACE_TOP, fence);
    EXPECT_EQ(cell(3, 10, 3), kw::BLOCK_FENCE);
    uint8_t cube = 0;
    put(BlockPos(4, 9, 3), kw::FACE_TOP, cube);
    EXPECT_EQ(cell(4, 10, 3), 1);
    // An occupied neighbour refuses silently.
    effects.log.clear();
    put(BlockPos(4, 8, 3), kw::FACE_TOP, cube);
    EXPECT_TRUE(effects.log.empty());
}

}  // namespace
