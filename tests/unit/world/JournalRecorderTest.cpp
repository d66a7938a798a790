/*
 * Checks that JournalRecorder turns edits of a terrain into records from which the edits can be
 * repeated or taken back. A recorder is attached to a terrain, edits go through changeBlock, the
 * entity calls or a blast, and commit then returns one record per cell that differs, stamped with
 * a player and a time. Writes through setBlock pass unrecorded, so the tests use it to prepare a
 * scene. The replay tests put records into a second terrain with setJournalCell and compare both
 * worlds whole.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cstring>
#include <random>
#include <vector>

#include "World/JournalRecorder.h"
#include "World/Terrain.h"
#include "World/TntManager.h"
#include "WorldTestSupport.h"

using namespace kw;

namespace {

// Sorted, so that two worlds with the same entities compare equal whatever order these were added
// in; duplicates are kept and count.
std::vector<std::array<int32_t, 5>> entityList(const Terrain& t) {
    std::vector<std::array<int32_t, 5>> out;
    for (const Entity& e : t.allEntities()) out.push_back({e.x, e.y, e.z, e.dir, e.type});
    std::sort(out.begin(), out.end());
    return out;
}

bool sameWorld(const Terrain& a, const Terrain& b) {
    return std::memcmp(a.rawBlocks(), b.rawBlocks(), TERRAIN_CELLS) == 0 && entityList(a) == entityList(b);
}

// Records must be applied in the order they were committed: a cell may occur in several, and the
// last one has to win.
void applyAfter(Terrain& t, const std::vector<JournalRecord>& records) {
    for (const JournalRecord& r : records) setJournalCell(t, r.x, r.y, r.z, r.after, r.entitiesAfter);
}

}  // namespace

TEST(JournalRecorder, OneRecordPerChangedCellInTheActorsName) {
    auto t = kwtest::makeTerrain(TERRAIN_FLAT);
    JournalRecorder recorder(*t);
    // A door's two cells and its entity, then a block put and taken away again.
    t->addEntity(Entity(10, 5, 10, ENTITY_DOOR_A_CLOSED, FACE_TOP));
    t->changeBlock(10, 5, 10, BLOCK_DOOR);
    t->changeBlock(10, 6, 10, BLOCK_DOOR);
    t->changeBlock(20, 5, 20, 3);
    t->changeBlock(20, 5, 20, BLOCK_AIR);
    const std::vector<JournalRecord> r = recorder.commit("Ada", 1234);
    // Three cells were touched but only two differ: (20, 5, 20) went from air to 3 and back to
    // air, so it leaves no record.
    ASSERT_EQ(r.size(), 2u);
    EXPECT_EQ(r[0].player, "Ada");
    EXPECT_EQ(r[0].timeMs, 1234u);
    EXPECT_EQ(r[0].y, 5);
    EXPECT_EQ(r[0].before, BLOCK_AIR);
    EXPECT_EQ(r[0].after, BLOCK_DOOR);
    EXPECT_EQ(r[0].entitiesBefore[0], JOURNAL_NO_ENTITY);
    // An entity is packed into one number as type times 6 plus direction.
    EXPECT_EQ(r[0].entitiesAfter[0], ENTITY_DOOR_A_CLOSED * 6 + FACE_TOP);
    EXPECT_EQ(r[1].y, 6);
    // A commit also empties the recorder, so the next one starts from the world as it is now.
    EXPECT_FALSE(recorder.hasChanges());
    EXPECT_TRUE(recorder.commit("Ada", 1300).empty());
    // Silent writes (loaders, generators) are no edits.
    t->setBlock(30, 5, 30, 4);
    EXPECT_TRUE(recorder.commit("Ada", 1400).empty());
}

TEST(JournalRecorder, ABlastIsTheServersAndEveryClearedCellIsKept) {
    auto t = kwtest::makeTerrain(TERRAIN_FLAT);
    for (int x = 100; x < 105; ++x)
        for (int y = 1; y < 6; ++y) t->setBlock(x, y, 100, 3);
    t->setBlock(102, 3, 100, BLOCK_TNT);
    // A copy of the cells from before the blast; the records are replayed on it and must lead to
    // the world the blast left.
    auto before = kwtest::makeTerrain(TERRAIN_EMPTY);
    before->loadBlocksFrom(t->rawBlocks(), TERRAIN_CELLS);
    JournalRecorder recorder(*t);
    GameRandom random(7);
    TntManager tnt(nullptr, t.get(), &random, nullptr);
    tnt.arm(102, 3, 100, 0);
    tnt.update(5000);
    const std::vector<JournalRecord> r = recorder.commit("", 9);
    EXPECT_GT(r.size(), 1u);
    for (const JournalRecord& rec : r) EXPECT_EQ(rec.after, BLOCK_AIR);
    applyAfter(*before, r);
    EXPECT_TRUE(sameWorld(*before, *t));
}

// Random edits of every kind: the records alone carry a copy of the world
// from where it was to where it is, and their befores carry it back.
TEST(JournalRecorder, RecordsReplayForwardAndUndoBackward) {
    // Three equal worlds: live is edited, copy receives the records, and start stays untouched as
    // the goal of the undo.
    auto live = kwtest::makeTerrain(TERRAIN_FLAT);
    auto copy = kwtest::makeTerrain(TERRAIN_FLAT);
    auto start = kwtest::makeTerrain(TERRAIN_FLAT);
    JournalRecorder recorder(*live);
    std::mt19937 random(42);
    std::vector<JournalRecord> all;
    for (int action = 0; action < 300; ++action) {
        // The bound is drawn anew at every check, yet an action has at least one step and at most
        // four, since 1 + 3 is the largest bound.
        for (int step = 0; step < 1 + int(random() % 4); ++step) {
            // Only 6 * 4 * 6 = 144 cells are in play, so 300 actions hit the same cells again and
            // again, and records of one cell pile up.
            const int x = 50 + int(random() % 6), y = 1 + int(random() % 4), z = 50 + int(random() % 6);
            switch (random() % 3) {
                case 0: live->changeBlock(x, y, z, uint8_t(random() % 65)); break;
                case 1: live->addEntity(Entity(x, y, z, int32_t(random() % 10), int32_t(random() % 6))); break;
                default: live->removeEntitiesAt(x, y, z, random() % 2 ? ENTITY_ANY : int32_t(random() % 6));
            }
        }
        const auto r = recorder.commit("p" + std::to_string(action % 3), uint64_t(action));
        for (const JournalRecord& rec : r) EXPECT_TRUE(journalRecordFits(rec));
        all.insert(all.end(), r.begin(), r.end());
    }
    applyAfter(*copy, all);
    EXPECT_TRUE(sameWorld(*copy, *live));
    // Newest first is essential: for a cell that went 3, 4, 5 the befores are 3 and 4, and only
    // the reverse order ends on 3.
    for (auto it = all.rbegin(); it != all.rend(); ++it)
        setJournalCell(*live, it->x, it->y, it->z, it->before, it->entitiesBefore);
    EXPECT_TRUE(sameWorld(*live, *start));
}
