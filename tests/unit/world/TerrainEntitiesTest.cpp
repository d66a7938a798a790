/*
 * Checks what a terrain tells its observers when blocks and entities change, and what its entity
 * queries return. The fixture registers two recorders that append to one shared log, so a test can
 * compare the exact sequence of notices: the cell, whether it was an entity change, and who was
 * told. Calls made to prepare a case notify too, so the log is cleared before the call under test.
 * The query tests at the end build their own empty terrain and need no observers.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <vector>

#include "World/Terrain.h"
#include "WorldTestSupport.h"

using namespace kw;
using kwtest::makeTerrain;
using kwtest::Notice;
using kwtest::Recorder;

namespace {

// The recorders are declared last and so destroyed first, before the log and the terrain they were
// built from.
class TerrainNotify : public ::testing::Test {
protected:
    void SetUp() override {
        terrain = makeTerrain(TERRAIN_FLAT);
        first = std::make_unique<Recorder>(*terrain, log, 1);
        second = std::make_unique<Recorder>(*terrain, log, 2);
        // The terrain gets plain pointers and the fixture keeps ownership. Registration order
        // matters: both() expects observer 1 ahead of observer 2.
        terrain->addObserver(first.get());
        terrain->addObserver(second.get());
    }
    // One notice per observer, in registration order.
    static std::vector<Notice> both(BlockPos p, bool entity) { return {{p, entity, 1}, {p, entity, 2}}; }
    // Strings rounds of notices together. join({both(p, true), both(p, false)}) gives four
    // notices: p true to 1, p true to 2, p false to 1, p false to 2. Both observers must hear of
    // one change before either hears of the next.
    static std::vector<Notice> join(std::initializer_list<std::vector<Notice>> parts) {
        std::vector<Notice> out;
        for (const auto& p : parts) out.insert(out.end(), p.begin(), p.end());
        return out;
    }

    std::unique_ptr<Terrain> terrain;
    std::vector<Notice> log;
    std::unique_ptr<Recorder> first, second;
};

}  // namespace

TEST_F(TerrainNotify, SetBlockTellsNobodyChangeBlockTellsEveryone) {
    terrain->setBlock(1, 2, 3, 5);
    EXPECT_TRUE(log.empty());
    // Adding glass first leaves the flag set, so the false expected below shows that changeBlock
    // resets it and does not pass on the old value.
    ASSERT_TRUE(terrain->addEntity(Entity(9, 9, 9, ENTITY_GLASS, 0)));  // entityChanged now true
    log.clear();
    terrain->changeBlock(1, 2, 3, 0);
    EXPECT_EQ(log, both({1, 2, 3}, false));
}

TEST_F(TerrainNotify, AddEntityOnceAndLightsTwice) {
    ASSERT_TRUE(terrain->addEntity(Entity(4, 2, 4, ENTITY_GLASS, FACE_TOP)));
    EXPECT_EQ(log, both({4, 2, 4}, true));
    log.clear();
    // A light changes the lighting as well, so a second round with the entity flag false follows
    // the entity round. The glass above gets only the first.
    ASSERT_TRUE(terrain->addEntity(Entity(5, 2, 4, ENTITY_LIGHT, FACE_TOP)));
    EXPECT_EQ(log, join({both({5, 2, 4}, true), both({5, 2, 4}, false)}));
}

// An entity's identity is its cell plus its direction. The type plays no part, so a light cannot
// join a wall sprite on the same face, while a second sprite on the opposite face can.
TEST_F(TerrainNotify, SamePositionAndDirIsRefusedSilently) {
    ASSERT_TRUE(terrain->addEntity(Entity(4, 2, 4, ENTITY_WALL_SPRITE, FACE_NEG_X)));
    log.clear();
    EXPECT_FALSE(terrain->addEntity(Entity(4, 2, 4, ENTITY_LIGHT, FACE_NEG_X)));  // another type
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(terrain->allEntities().size(), 1u);
    EXPECT_EQ(terrain->allEntities()[0].type, ENTITY_WALL_SPRITE);
    EXPECT_TRUE(terrain->addEntity(Entity(4, 2, 4, ENTITY_WALL_SPRITE, FACE_POS_X)));  // another dir
    EXPECT_EQ(terrain->allEntities().size(), 2u);
}

TEST_F(TerrainNotify, RemoveEntitiesAtWithFilter) {
    terrain->addEntity(Entity(4, 2, 4, ENTITY_WALL_SPRITE, FACE_NEG_X));
    terrain->addEntity(Entity(7, 7, 7, ENTITY_GLASS, FACE_TOP));
    terrain->addEntity(Entity(4, 2, 4, ENTITY_LIGHT, FACE_POS_Z));
    terrain->addEntity(Entity(4, 2, 4, ENTITY_RAIL, FACE_TOP));
    log.clear();

    // Entities stand there, none faces -z: true, nothing removed, nobody told.
    EXPECT_TRUE(terrain->removeEntitiesAt(4, 2, 4, FACE_NEG_Z));
    EXPECT_TRUE(log.empty());
    EXPECT_EQ(terrain->allEntities().size(), 4u);

    // Taking a light away gives the same two rounds as adding it, first as an entity and then as a
    // block change.
    EXPECT_TRUE(terrain->removeEntitiesAt(4, 2, 4, FACE_POS_Z));
    EXPECT_EQ(log, join({both({4, 2, 4}, true), both({4, 2, 4}, false)}));
    EXPECT_EQ(terrain->allEntities().size(), 3u);
    log.clear();

    // The wall sprite and the rail are left in this cell. Each gives one entity round, and neither
    // gives a block round because neither is a light.
    EXPECT_TRUE(terrain->removeEntitiesAt(4, 2, 4, ENTITY_ANY));
    EXPECT_EQ(log, join({both({4, 2, 4}, true), both({4, 2, 4}, true)}));
    ASSERT_EQ(terrain->allEntities().size(), 1u);
    EXPECT_EQ(terrain->allEntities()[0], Entity(7, 7, 7, ENTITY_GLASS, FACE_TOP));
    log.clear();

    // The result says whether anything stood in the cell, not whether something was removed: false
    // here, but true above for a direction that matched nothing.
    EXPECT_FALSE(terrain->removeEntitiesAt(4, 2, 4, ENTITY_ANY));
    EXPECT_TRUE(log.empty());
}

// Six matches in a row catch a loop that steps on after erasing: it would remove the entries at 0,
// 2 and 4 and leave the other three.
TEST_F(TerrainNotify, RemovingAdjacentMatchesSkipsNone) {
    for (int dir = 0; dir < 6; ++dir) terrain->addEntity(Entity(1, 1, 1, ENTITY_LIGHT, dir));
    EXPECT_TRUE(terrain->removeEntitiesAt(1, 1, 1, ENTITY_ANY));
    EXPECT_FALSE(terrain->hasEntities());
}

TEST_F(TerrainNotify, FlushRepeatsQueuedPositionsWithDuplicates) {
    terrain->changeBlockAndQueue(1, 1, 1, 0);
    terrain->changeBlockAndQueue(2, 2, 2, 0);
    // The same cell is queued again on purpose. The queue does not merge repeats, so the flush
    // below reports it twice and in the original order.
    terrain->changeBlockAndQueue(1, 1, 1, 3);
    EXPECT_EQ(log, join({both({1, 1, 1}, false), both({2, 2, 2}, false), both({1, 1, 1}, false)}));
    log.clear();
    terrain->addEntity(Entity(8, 8, 8, ENTITY_GLASS, 0));  // leaves entityChanged true
    log.clear();
    terrain->flushChanges();
    EXPECT_FALSE(terrain->isEntityChange());
    EXPECT_EQ(log, join({both({1, 1, 1}, false), both({2, 2, 2}, false), both({1, 1, 1}, false)}));
    log.clear();
    // The first flush emptied the queue, so a second one has nothing to repeat.
    terrain->flushChanges();
    EXPECT_TRUE(log.empty());
}

// The flag is reset as part of replaying queued cells. With nothing queued it keeps the value the
// last entity change gave it.
TEST_F(TerrainNotify, FlushOfEmptyQueueLeavesEntityFlag) {
    terrain->addEntity(Entity(8, 8, 8, ENTITY_GLASS, 0));
    log.clear();
    terrain->flushChanges();
    EXPECT_TRUE(log.empty());
    EXPECT_TRUE(terrain->isEntityChange());
}

TEST(TerrainEntities, QueriesReturnCopiesInListOrder) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    const Entity list[] = {
        Entity(3, 5, 3, ENTITY_RAIL, FACE_TOP),          Entity(3, 5, 3, ENTITY_WALL_SPRITE, FACE_NEG_X),
        Entity(9, 1, 9, ENTITY_RAIL, FACE_TOP),          Entity(3, 6, 3, ENTITY_GLASS, FACE_TOP),
        Entity(3, 5, 3, ENTITY_WALL_SPRITE, FACE_POS_Z),
    };
    for (const Entity& e : list) ASSERT_TRUE(t->addEntity(e));

    EXPECT_EQ(t->entitiesAt(3, 5, 3, ENTITY_ANY), (std::vector<Entity>{list[0], list[1], list[4]}));
    EXPECT_EQ(t->entitiesAt(3, 5, 3, ENTITY_WALL_SPRITE), (std::vector<Entity>{list[1], list[4]}));
    EXPECT_TRUE(t->entitiesAt(3, 5, 3, ENTITY_GLASS).empty());
    EXPECT_EQ(t->entitiesOfType(ENTITY_RAIL), (std::vector<Entity>{list[0], list[2]}));
    EXPECT_TRUE(t->hasWallSprite(3, 5, 3, FACE_POS_Z));
    EXPECT_FALSE(t->hasWallSprite(3, 5, 3, FACE_TOP));  // the rail there is no wall sprite
    EXPECT_FALSE(t->hasWallSprite(3, 6, 3, FACE_TOP));

    // A copy: changing the terrain while walking the result is safe.
    std::vector<Entity> rails = t->entitiesOfType(ENTITY_RAIL);
    // The first rail's removal also takes the two wall sprites in its cell, and the second empties
    // (9, 1, 9). Only the glass, list[3], remains.
    for (const Entity& r : rails) t->removeEntitiesAt(r.x, r.y, r.z, ENTITY_ANY);
    EXPECT_EQ(t->allEntities(), (std::vector<Entity>{list[3]}));
}

TEST(TerrainEntities, AreaExcludesUpperBoundsAndCounts) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    struct Placed {
        Entity e;
        bool inside;
    };
    // The area runs from 16 up to but not including 32 in x and z. Height is not limited, as the
    // entries at y 0 and y 63 are both inside.
    const Placed placed[] = {
        {Entity(16, 0, 16, ENTITY_GLASS, 5), true},
        {Entity(31, 63, 31, ENTITY_STANDING_A, 5), true},
        {Entity(20, 9, 20, ENTITY_STANDING_B, 5), true},
        {Entity(20, 9, 21, ENTITY_LIGHT, FACE_TOP), true},    // a standing light
        {Entity(20, 9, 22, ENTITY_LIGHT, FACE_NEG_X), true},  // a wall light: not counted
        {Entity(20, 9, 23, ENTITY_DOOR_A_CLOSED, 0), true},
        {Entity(20, 9, 24, ENTITY_DOOR_B_OPEN, 0), true},
        {Entity(20, 9, 25, ENTITY_RAIL, 5), true},
        {Entity(32, 1, 20, ENTITY_GLASS, 5), false},
        {Entity(20, 1, 32, ENTITY_GLASS, 5), false},
        {Entity(15, 1, 20, ENTITY_GLASS, 5), false},
    };
    std::vector<Entity> expected;
    for (const Placed& p : placed) {
        t->addEntity(p.e);
        if (p.inside) expected.push_back(p.e);
    }
    // The counters start above zero to show that the call adds to them: 10 + 1 glass, 20 + 3
    // standing (A, B and the standing light), 30 + 2 doors. The rail and the wall light are
    // returned but counted nowhere.
    int32_t glass = 10, standing = 20, doors = 30;
    EXPECT_EQ(t->entitiesInArea(16, 32, 16, 32, glass, standing, doors), expected);
    EXPECT_EQ(glass, 11);
    EXPECT_EQ(standing, 23);
    EXPECT_EQ(doors, 32);
}

TEST(TerrainEntities, NearestLightFacesItsSide) {
    auto t = makeTerrain(TERRAIN_EMPTY);
    // 256 is the answer when no light reaches the point, with an empty list as well as with
    // entities that are not lights.
    EXPECT_FLOAT_EQ(t->nearestLightDistance(5, 5, 5), 256.0f);
    t->addEntity(Entity(10, 4, 10, ENTITY_GLASS, FACE_TOP));
    EXPECT_FLOAT_EQ(t->nearestLightDistance(5, 5, 5), 256.0f);

    // Hung on the -x face of the block at x = 10: it shines only where x <= 10.
    t->addEntity(Entity(10, 4, 10, ENTITY_LIGHT, FACE_NEG_X));
    EXPECT_FLOAT_EQ(t->nearestLightDistance(8.5f, 4, 10.5f), 2.0f);  // measured to the floor centre
    // The light's floor centre is (10.5, 4, 10.5), so the offsets are 0.5 in x and 1 in y, giving
    // the root of 0.25 + 1. Height counts in the distance.
    EXPECT_FLOAT_EQ(t->nearestLightDistance(10.0f, 5, 10.5f), std::sqrt(1.25f));
    EXPECT_FLOAT_EQ(t->nearestLightDistance(10.0f, 4, 10.5f), 0.5f);
    EXPECT_FLOAT_EQ(t->nearestLightDistance(10.1f, 4, 10.5f), 256.0f);

    struct Case {
        int32_t dir;
        float px, pz;
        bool lit;
    };
    // Each wall light is tried just behind its limit and exactly on it, and the limit itself is
    // lit. A standing light has no dark side: the corner at (0, 0) is about 57 away and still lit.
    const Case cases[] = {
        {FACE_POS_X, 39.9f, 40.5f, false}, {FACE_POS_X, 40.0f, 40.5f, true},  {FACE_POS_Z, 40.5f, 39.9f, false},
        {FACE_POS_Z, 40.5f, 40.0f, true},  {FACE_NEG_Z, 40.5f, 40.1f, false}, {FACE_NEG_Z, 40.5f, 40.0f, true},
        {FACE_TOP, 0.0f, 0.0f, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.dir);
        // A fresh terrain per case keeps the lights of earlier cases from lighting the point.
        auto u = makeTerrain(TERRAIN_EMPTY);
        u->addEntity(Entity(40, 0, 40, ENTITY_LIGHT, c.dir));
        float d = u->nearestLightDistance(c.px, 0, c.pz);
        if (c.lit)
            EXPECT_LT(d, 256.0f);
        else
            EXPECT_FLOAT_EQ(d, 256.0f);
    }
    // The nearest of several.
    t->addEntity(Entity(10, 7, 12, ENTITY_LIGHT, FACE_TOP));
    EXPECT_FLOAT_EQ(t->nearestLightDistance(10.5f, 7, 12.5f), 0.0f);
}
