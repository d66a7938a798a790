/*
 * Places explosives in an empty terrain, lights them and moves a clock set by hand past their
 * time, then compares the cells, the entities and the reported events with what a blast should
 * leave. The fixture joins the explosives' manager to a terrain, a seeded random source and a log
 * that receives both the bursts and the blast reports. A test sets its blocks first, then arms,
 * then updates at a time counted from T0. Which cells a blast clears depends on the random
 * numbers, so tests that need a certain cell hit rely on their seed.
 */
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "Core/Random.h"
#include "World/IBurstSink.h"
#include "World/Terrain.h"
#include "World/TntManager.h"
#include "WorldTestSupport.h"

using namespace kw;

namespace {

struct Burst {
    int32_t x, y, z, tile, floorY;
    // Lets gtest compare bursts, alone or in lists. The output operator below makes a failure
    // print the coordinates instead of raw bytes.
    bool operator==(const Burst& o) const {
        return x == o.x && y == o.y && z == o.z && tile == o.tile && floorY == o.floorY;
    }
};

std::ostream& operator<<(std::ostream& os, const Burst& b) {
    return os << "(" << b.x << "," << b.y << "," << b.z << " tile " << b.tile << " floor " << b.floorY << ")";
}

// Keeps the events in the order they arrive. A blast adds one entry to `wentOff` but one to
// `blasted` for each cell it clears, its own included.
class BurstLog : public IBurstSink, public IBlastWatcher {
public:
    void startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) override {
        bursts.push_back({x, y, z, tile, floorY});
    }
    void blastWentOff(const BlockPos& pos) override { wentOff.push_back(pos); }
    void blockBlasted(const BlockPos& pos) override { blasted.push_back(pos); }
    bool wasBlasted(const BlockPos& p) const {
        for (const BlockPos& b : blasted)
            if (b == p) return true;
        return false;
    }

    std::vector<Burst> bursts;
    std::vector<BlockPos> blasted;
    std::vector<BlockPos> wentOff;
};

// The moment at which a test starts. Times given to updateAt are offsets from it, so
// updateAt(1001) updates at 101001.
constexpr uint32_t T0 = 100000;

class Tnt : public ::testing::Test {
protected:
    void SetUp() override {
        now = T0;
        terrain = kwtest::makeTerrain(TERRAIN_EMPTY);
        // The log is passed twice, once to receive the bursts and once to watch the blasts. The
        // manager keeps its address, so tests empty the log by assigning to it in place.
        tnt = std::make_unique<TntManager>(&log, terrain.get(), &random, &log);
    }
    // The time the explosives are told.
    uint32_t nowMs() const { return now; }
    // Advances the clock to T0 + ms and runs one update.
    void updateAt(uint32_t ms) {
        now = T0 + ms;
        tnt->update(T0 + ms);
    }
    // Both ends of each range are included.
    void fill(int32_t x0, int32_t x1, int32_t y0, int32_t y1, int32_t z0, int32_t z1, uint8_t v) {
        for (int32_t x = x0; x <= x1; ++x)
            for (int32_t y = y0; y <= y1; ++y)
                for (int32_t z = z0; z <= z1; ++z) terrain->setBlock(x, y, z, v);
    }

    uint32_t now = T0;
    BurstLog log;
    GameRandom random{1};
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<TntManager> tnt;
};

}  // namespace

TEST_F(Tnt, LitExplosiveGoesOffAtTheFirstUpdateAfterItsSecond) {
    terrain->setBlock(10, 5, 10, BLOCK_TNT);
    tnt->arm(10, 5, 10, nowMs());
    ASSERT_TRUE(tnt->isArmed(10, 5, 10));

    // Exactly 1000 ms is not yet enough: the time since arming has to exceed a second, so 1001 is
    // the first that counts.
    updateAt(1000);
    EXPECT_EQ(terrain->getBlock(10, 5, 10), BLOCK_TNT);
    EXPECT_TRUE(log.bursts.empty());

    updateAt(1001);
    EXPECT_EQ(terrain->getBlock(10, 5, 10), BLOCK_AIR);
    EXPECT_FALSE(tnt->isArmed(10, 5, 10));
    ASSERT_EQ(log.bursts.size(), 1u);  // nothing else around to destroy
    // The floor lies four below the explosive: 5 - 4 = 1.
    EXPECT_EQ(log.bursts[0], (Burst{10, 5, 10, 46, 1}));
    EXPECT_EQ(log.wentOff, std::vector<BlockPos>{BlockPos(10, 5, 10)}) << "one blast to be heard";
}

TEST_F(Tnt, NeighboursGoOffInArmingOrderAtLeast500msApart) {
    terrain->setBlock(12, 5, 10, BLOCK_TNT);
    terrain->setBlock(10, 5, 10, BLOCK_TNT);
    // The armed cell itself is empty. Arming reaches the explosives on both sides of it, and the
    // one at x 10 comes first although it was placed last.
    tnt->arm(11, 5, 10, nowMs());
    ASSERT_EQ(tnt->getArmed().size(), 2u);

    updateAt(1001);
    EXPECT_EQ(terrain->getBlock(10, 5, 10), BLOCK_AIR);
    EXPECT_EQ(terrain->getBlock(12, 5, 10), BLOCK_TNT);
    // The second waits for more than 500 ms after the first: 1501 - 1001 is exactly 500, so it
    // goes off at 1502. The first blast does not restart its time, or it would have stood until
    // 2002.
    updateAt(1501);
    EXPECT_EQ(terrain->getBlock(12, 5, 10), BLOCK_TNT);
    updateAt(1502);
    EXPECT_EQ(terrain->getBlock(12, 5, 10), BLOCK_AIR);
    EXPECT_TRUE(tnt->getArmed().empty());
}

TEST_F(Tnt, ArmingAnArmedExplosiveKeepsItsTime) {
    terrain->setBlock(10, 5, 10, BLOCK_TNT);
    tnt->arm(10, 5, 10, nowMs());
    now = T0 + 600;
    tnt->arm(10, 5, 10, nowMs());
    ASSERT_EQ(tnt->getArmed().size(), 1u);
    EXPECT_EQ(tnt->getArmed()[0].armedAt, T0);
    // Had the second arming at 600 restarted the time, the explosive would still stand here and go
    // off only after 1600.
    updateAt(1001);
    EXPECT_EQ(terrain->getBlock(10, 5, 10), BLOCK_AIR);
}

TEST_F(Tnt, BlastKeepsTheBottomLayerAndBurstsFromTheBlocksCell) {
    fill(15, 25, 0, 3, 15, 25, 3);
    terrain->setBlock(20, 1, 20, BLOCK_TNT);
    tnt->arm(20, 1, 20, nowMs());
    updateAt(1001);

    int cleared = 0;
    for (int32_t x = 17; x <= 23; ++x)
        for (int32_t z = 17; z <= 23; ++z) {
            // The reach extends below y 0 here, yet the bottom layer must stay whole.
            EXPECT_EQ(terrain->getBlock(x, 0, z), 3) << x << "," << z;
            for (int32_t y = 1; y <= 3; ++y) cleared += terrain->getBlock(x, y, z) == BLOCK_AIR;
        }
    // Three in four of the 146 blocks within reach (the explosive's own cell aside).
    EXPECT_GT(cleared, 90);
    EXPECT_LT(cleared, 130);
    ASSERT_EQ(log.bursts.size(), size_t(cleared));
    // The explosive's own cell bursts first, with its own tile. The floor is 1 - 4 = -3, and the
    // other bursts share it whatever their own height.
    EXPECT_EQ(log.bursts[0], (Burst{20, 1, 20, 46, -3}));
    for (size_t i = 1; i < log.bursts.size(); ++i) {
        EXPECT_EQ(log.bursts[i].tile, 2);
        EXPECT_EQ(log.bursts[i].floorY, -3);
    }
    EXPECT_EQ(log.blasted.size(), size_t(cleared));
}

TEST_F(Tnt, ExplosiveCaughtInABlastIsArmedAfreshNotCleared) {
    terrain->setBlock(30, 5, 30, BLOCK_TNT);
    terrain->setBlock(32, 5, 30, BLOCK_TNT);  // out of reach of the first arming
    tnt->arm(30, 5, 30, nowMs());
    ASSERT_EQ(tnt->getArmed().size(), 1u);

    updateAt(1001);
    ASSERT_TRUE(tnt->isArmed(32, 5, 30));  // this seed's blast reaches it
    EXPECT_EQ(terrain->getBlock(32, 5, 30), BLOCK_TNT);
    // The new time starts at the blast that caught it, so it goes off after 2001, a full second
    // later, and not after the 500 ms that separate neighbours.
    EXPECT_EQ(tnt->getArmed()[0].armedAt, T0 + 1001);

    updateAt(2001);
    EXPECT_EQ(terrain->getBlock(32, 5, 30), BLOCK_TNT);
    updateAt(2002);
    EXPECT_EQ(terrain->getBlock(32, 5, 30), BLOCK_AIR);
}

TEST_F(Tnt, UpdateWithNothingArmedChangesNothing) {
    std::vector<kwtest::Notice> notices;
    kwtest::Recorder rec(*terrain, notices, 1);
    terrain->addObserver(&rec);
    // The observer is already listening, so the empty list below also shows that setBlock itself
    // sends no notice.
    terrain->setBlock(10, 5, 10, BLOCK_TNT);
    updateAt(5000);
    EXPECT_TRUE(notices.empty());
    EXPECT_EQ(terrain->getBlock(10, 5, 10), BLOCK_TNT);
}

TEST_F(Tnt, ChangesReachObserversAgainAtTheEndOfTheUpdate) {
    std::vector<kwtest::Notice> notices;
    kwtest::Recorder rec(*terrain, notices, 1);
    terrain->addObserver(&rec);
    terrain->setBlock(10, 5, 10, BLOCK_TNT);
    tnt->arm(10, 5, 10, nowMs());
    updateAt(1001);
    const kwtest::Notice cell{{10, 5, 10}, false, 1};
    // Both notices come from the update: one when the explosive's cell is cleared and the same one
    // again at the end.
    EXPECT_EQ(notices, (std::vector<kwtest::Notice>{cell, cell}));
}

// A door standing half inside the blast's reach goes as a whole.
TEST_F(Tnt, BlastTakesTheWholeDoor) {
    // The reach is three cells, so an explosive at y 10 covers y 7 to 13 and touches only the
    // upper half. One at y 3 covers 0 to 6 and touches only the lower.
    struct Case {
        int32_t tntY;  // the door stands at y 6 and 7
        const char* what;
    };
    for (const Case& c : {Case{10, "upper half in reach"}, Case{3, "lower half in reach"}}) {
        SCOPED_TRACE(c.what);
        // Called again by hand so that each case starts with a new terrain and manager. The random
        // source is not reseeded, so the second case continues its sequence.
        SetUp();
        log = BurstLog();
        terrain->setBlock(40, 6, 40, BLOCK_DOOR);
        terrain->setBlock(40, 7, 40, BLOCK_DOOR);
        // One entity at the lower cell stands for the whole door, so it must vanish even when only
        // the upper half is hit.
        ASSERT_TRUE(terrain->addEntity(Entity(40, 6, 40, ENTITY_DOOR_A_CLOSED, 5)));
        terrain->setBlock(40, c.tntY, 41, BLOCK_TNT);
        tnt->arm(40, c.tntY, 41, nowMs());
        updateAt(1001);

        EXPECT_EQ(terrain->getBlock(40, 6, 40), BLOCK_AIR);
        EXPECT_EQ(terrain->getBlock(40, 7, 40), BLOCK_AIR);
        EXPECT_FALSE(terrain->hasEntities());
        EXPECT_TRUE(log.wasBlasted({40, 6, 40}));
        EXPECT_TRUE(log.wasBlasted({40, 7, 40}));
        // Placeholders burst with the plain cell, not one past the texture map.
        for (const Burst& b : log.bursts) {
            // Looks only at the door's own column, which leaves out the explosive one cell further
            // along z.
            if (b.x == 40 && b.z == 40) {
                EXPECT_EQ(b.tile, 6);
            }
        }
    }
}

TEST_F(Tnt, BlastReportsTheBlockARailLayOn) {
    random.reseed(2);  // a blast that reaches the rail's block
    terrain->setBlock(50, 5, 50, 3);
    ASSERT_TRUE(terrain->addEntity(Entity(50, 5, 50, ENTITY_RAIL, 5)));
    terrain->setBlock(50, 5, 51, BLOCK_TNT);
    tnt->arm(50, 5, 51, nowMs());
    updateAt(1001);

    // An ASSERT because the rest means nothing if the blast missed this block.
    ASSERT_EQ(terrain->getBlock(50, 5, 50), BLOCK_AIR);
    EXPECT_FALSE(terrain->hasEntities());
    EXPECT_TRUE(log.wasBlasted({50, 5, 50}));
    EXPECT_TRUE(log.wasBlasted({50, 5, 51}));
}

// Two doors stacked in one column, at y 6-7 and 8-9 of (40, 41). Whichever
// halves the blast reaches, each door goes whole or stays whole, and no cell
// outside the reach changes except the other half of a door that went.
TEST_F(Tnt, BlastBesideStackedDoorsTakesOnlyWholeDoorsItReaches) {
    struct Case {
        BlockPos tnt;
        unsigned seed;
    };
    // The heights cover different overlaps. From y 11 the reach is 8 to 14, which is the upper
    // door alone; from y 3 it is 0 to 6, half of the lower door; from y 5 it is 2 to 8, all of the
    // lower door and half of the upper.
    const Case cases[] = {{{40, 11, 41}, 4}, {{40, 11, 41}, 1}, {{41, 12, 41}, 7}, {{41, 4, 41}, 2},
                          {{40, 3, 41}, 4},  {{39, 8, 42}, 3},  {{40, 8, 44}, 5},  {{40, 5, 38}, 9}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message()
                     << "tnt " << c.tnt.x << "," << c.tnt.y << "," << c.tnt.z << " seed " << c.seed);
        terrain = kwtest::makeTerrain(TERRAIN_EMPTY);
        log = BurstLog();
        tnt = std::make_unique<TntManager>(&log, terrain.get(), &random, &log);
        // Reseeded after the manager is built and before the blast, so a case gives the same
        // result whatever ran before it.
        random.reseed(c.seed);
        now = T0;
        for (int32_t y = 6; y <= 9; ++y) terrain->setBlock(40, y, 41, BLOCK_DOOR);
        terrain->addEntity(Entity(40, 6, 41, ENTITY_DOOR_A_CLOSED, FACE_TOP));
        terrain->addEntity(Entity(40, 8, 41, ENTITY_DOOR_B_CLOSED, FACE_TOP));
        terrain->setBlock(c.tnt.x, c.tnt.y, c.tnt.z, BLOCK_TNT);
        tnt->arm(c.tnt.x, c.tnt.y, c.tnt.z, nowMs());
        updateAt(1001);

        // The reach is a cube, so each axis is checked by itself. x and z are fixed because both
        // doors stand in one column.
        auto inReach = [&](int32_t y) {
            return std::abs(40 - c.tnt.x) <= TNT_BLAST_RADIUS && std::abs(41 - c.tnt.z) <= TNT_BLAST_RADIUS &&
                   std::abs(y - c.tnt.y) <= TNT_BLAST_RADIUS;
        };
        for (int32_t lower : {6, 8}) {
            const bool lowerDoor = terrain->getBlock(40, lower, 41) == BLOCK_DOOR;
            const bool upperDoor = terrain->getBlock(40, lower + 1, 41) == BLOCK_DOOR;
            const bool entity = !terrain->entitiesAt(40, lower, 41, ENTITY_ANY).empty();
            // Whether a door in reach goes is left to chance, so only agreement is demanded: both
            // halves and the entity are there, or none of them.
            EXPECT_EQ(lowerDoor, upperDoor) << "door at " << lower << " split";
            EXPECT_EQ(lowerDoor, entity) << "door at " << lower << " and its entity disagree";
            if (!inReach(lower) && !inReach(lower + 1)) {
                EXPECT_TRUE(lowerDoor) << "door at " << lower << " out of reach";
            }
        }
        // Nothing else in the column, and no door cell outside the two doors.
        for (int32_t y = 0; y < TERRAIN_SIZE_Y; ++y) {
            // The explosive may stand in this column too, at y 11 or 3. It has gone off by now, so
            // its cell must be air like the others.
            if (y >= 6 && y <= 9) continue;
            EXPECT_EQ(terrain->getBlock(40, y, 41), BLOCK_AIR) << "y " << y;
        }
        for (const Entity& e : terrain->allEntities()) EXPECT_TRUE(e.y == 6 || e.y == 8) << e.y;
    }
}
