/*
 * Checks planUndo, which picks the cells to give back from a list of records, and cellHistory,
 * which looks up one cell's changes in it. Edits are made on a terrain, committed by a recorder
 * and collected in order of commit. A plan is computed from those records and the present terrain,
 * then applied cell by cell and committed in turn, so an undo becomes part of the journal and can
 * itself be undone.
 */
#include <gtest/gtest.h>

#include <vector>

#include "World/JournalRecorder.h"
#include "World/JournalUndo.h"
#include "World/Terrain.h"
#include "WorldTestSupport.h"

using namespace kw;

namespace {

// Edits in a player's name, each committed into the journal at time t.
struct Journaled {
    std::unique_ptr<Terrain> terrain = kwtest::makeTerrain(TERRAIN_FLAT);
    // Has to stand below the terrain, which it refers to: members are built in this order and
    // destroyed in reverse.
    JournalRecorder recorder{*terrain};
    std::vector<JournalRecord> records;

    // All edits lie on the line y 5, z 10, so x alone names a cell in these tests. Each put is a
    // commit of its own.
    void put(const char* who, uint64_t t, int x, uint8_t v) {
        terrain->changeBlock(x, 5, 10, v);
        const auto r = recorder.commit(who, t);
        records.insert(records.end(), r.begin(), r.end());
    }
    void apply(const UndoPlan& plan, uint64_t t) {
        for (const CellRestore& c : plan.restores)
            setJournalCell(*terrain, c.pos.x, c.pos.y, c.pos.z, c.value, c.entities);
        // The restored cells are recorded under the empty name, the server's, which is what lets a
        // later plan select them.
        const auto r = recorder.commit("", t);
        records.insert(records.end(), r.begin(), r.end());
    }
    uint8_t at(int x) const { return terrain->getBlock(x, 5, 10); }
};

}  // namespace

TEST(JournalUndo, TakesBackAPlayersCellsNewestFirstAndLeavesWhatOthersChangedSince) {
    Journaled j;
    j.put("Grief", 100, 1, 3);  // a new block
    j.put("Grief", 110, 1, 4);  // changed again: back to air in the end
    j.put("Grief", 120, 2, 5);
    j.put("Ada", 130, 2, 6);  // Ada built over it: stays
    j.put("Grief", 140, 3, 7);
    j.put("Grief", 10, 4, 8);  // stamped before the window (a clock set back): not taken back
    j.put("Grief", 150, 5, 9);
    // The window starts at 100 and includes it, as cell 1's first edit shows. The name matches
    // without regard to case.
    const UndoPlan plan = planUndo(j.records, *j.terrain, "grief", 100);  // any case
    EXPECT_EQ(plan.restored, 3u);                                         // cells 1, 3 and 5
    EXPECT_EQ(plan.left, 1u);                                             // cell 2, Ada's now
    j.apply(plan, 200);
    // The edit of cell 4 stands late in the list but is stamped 10, so the stamp and not the
    // position decides.
    EXPECT_EQ(j.at(4), 8);

    Journaled k;
    k.put("Grief", 100, 1, 3);
    k.put("Grief", 110, 1, 4);
    k.put("Grief", 120, 2, 5);
    k.put("Ada", 130, 2, 6);
    k.put("Grief", 140, 3, 7);
    k.put("Bob", 145, 9, 2);
    // Cell 1 went from air to 3 to 4, both by Grief, so it goes back to air and counts as one
    // restored cell, not two.
    const UndoPlan all = planUndo(k.records, *k.terrain, "Grief", 100);
    EXPECT_EQ(all.restored, 2u);  // cells 1 and 3
    EXPECT_EQ(all.left, 1u);      // cell 2, Ada's now
    k.apply(all, 200);
    EXPECT_EQ(k.at(1), BLOCK_AIR);
    EXPECT_EQ(k.at(2), 6);
    EXPECT_EQ(k.at(3), BLOCK_AIR);
    EXPECT_EQ(k.at(9), 2);

    // The undo is the server's, and undoing it brings Grief's cells back.
    const UndoPlan again = planUndo(k.records, *k.terrain, "", 200);
    EXPECT_EQ(again.restored, 2u);
    k.apply(again, 300);
    // The undo's own record of cell 1 has 4 as its before, so this comes back and not the earlier
    // 3.
    EXPECT_EQ(k.at(1), 4);
    EXPECT_EQ(k.at(3), 7);
    EXPECT_EQ(k.at(2), 6);
}

TEST(JournalUndo, EntitiesComeBackAndHistoryListsACellsChangesNewestFirst) {
    Journaled j;
    // The entity and its placeholder cell are changed before one commit, so they share a single
    // record and are restored together.
    j.terrain->addEntity(Entity(1, 5, 10, ENTITY_GLASS, FACE_TOP));
    j.terrain->changeBlock(1, 5, 10, BLOCK_ENTITY);
    auto r = j.recorder.commit("Ada", 50);
    j.records.insert(j.records.end(), r.begin(), r.end());
    j.terrain->removeEntitiesAt(1, 5, 10, ENTITY_ANY);
    j.terrain->changeBlock(1, 5, 10, BLOCK_AIR);
    r = j.recorder.commit("Grief", 60);
    j.records.insert(j.records.end(), r.begin(), r.end());
    j.put("Grief", 70, 2, 3);

    // The last argument caps the list. The later edit in cell 2 does not show up, and with a cap
    // of 1 only one entry remains.
    const auto h = cellHistory(j.records, 1, 5, 10, 10);
    ASSERT_EQ(h.size(), 2u);
    EXPECT_EQ(h[0].player, "Grief");
    EXPECT_EQ(h[1].player, "Ada");
    EXPECT_EQ(cellHistory(j.records, 1, 5, 10, 1).size(), 1u);
    EXPECT_TRUE(cellHistory(j.records, 7, 7, 7, 10).empty());

    // A window from 0 takes in both of Grief's edits: the removal in cell 1, which brings the
    // glass back, and the block in cell 2.
    j.apply(planUndo(j.records, *j.terrain, "Grief", 0), 100);
    EXPECT_EQ(j.terrain->getBlock(1, 5, 10), BLOCK_ENTITY);
    ASSERT_EQ(j.terrain->entitiesAt(1, 5, 10, ENTITY_ANY).size(), 1u);
    EXPECT_EQ(j.terrain->entitiesAt(1, 5, 10, ENTITY_ANY)[0].type, ENTITY_GLASS);
    EXPECT_EQ(j.at(2), BLOCK_AIR);
}
