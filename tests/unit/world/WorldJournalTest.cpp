#include <gtest/gtest.h>

#include <filesystem>
#include <memory>

#include "Core/Files.h"
#include "World/EditJournal.h"
#include "World/Entity.h"
#include "World/Items.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

WorldOptions journaled(uint64_t* clock) {
    WorldOptions o(false, false);
    o.journal = true;
    o.actor = "Ada";
    o.wallClockMs = [clock] { return *clock; };
    return o;
}

void putCube(WorldSimulation& w, int x, int z, uint8_t item) {
    PlayerBody body;
    body.position = Vec3(128.5f, 4.5f, 128.5f);
    uint8_t held = item;
    w.put(body, BlockPos(x, 1, z), FACE_TOP, held, 100);
}

}  // namespace

TEST(WorldJournal, AWorldPlayedAloneKeepsEveryChangeThroughACrash) {
    kwtest::ScratchDir dir;
    uint64_t clock = 1000;
    {
        // A new world journals from its first save on, when it owns a slot.
        WorldSimulation w(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
        putCube(w, 126, 130, 3);
        EXPECT_FALSE(fileExists("World1.dump.journal"));
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
        ASSERT_TRUE(fileExists("World1.dump.journal"));
        clock = 2000;
        putCube(w, 127, 130, 4);
        putCube(w, 129, 130, 5);
        PlayerBody body;
        body.position = Vec3(128.5f, 4.5f, 128.5f);
        w.dig(body, BlockPos(127, 2, 130), FACE_TOP, 200, "Bob");
        // Gone without a save, as in a crash: the journal has what came after the save.
    }
    const JournalContents c = readJournalFile("World1.dump.journal");
    // The first save's mark (what came before it is in the save), then the three changes.
    ASSERT_EQ(c.records.size(), 4u);
    EXPECT_EQ(c.records[0].kind, JournalKind::Save);
    EXPECT_EQ(c.records[1].player, "Ada");
    EXPECT_EQ(c.records[1].timeMs, 2000u);
    EXPECT_EQ(c.records[3].player, "Bob");
    EXPECT_EQ(c.records[3].after, BLOCK_AIR);

    WorldSimulation again(worldFileName(1), journaled(&clock), 0, nullptr);
    EXPECT_EQ(again.getReplayedEdits(), 3u);
    const Terrain& t = again.getTerrain();
    EXPECT_EQ(t.getBlock(126, 2, 130), 4);          // saved
    EXPECT_EQ(t.getBlock(127, 2, 130), BLOCK_AIR);  // put, then dug
    EXPECT_EQ(t.getBlock(129, 2, 130), 6);          // replayed
    EXPECT_TRUE(again.getKeeper().hasUnsavedChanges());
    ASSERT_EQ(again.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);

    WorldSimulation third(worldFileName(1), journaled(&clock), 0, nullptr);
    EXPECT_EQ(third.getReplayedEdits(), 0u);
    EXPECT_EQ(third.getTerrain().getBlock(129, 2, 130), 6);
}

TEST(WorldJournal, ASaveBoundsTheJournalByAgeAndARecordThatDoesNotFitIsSkipped) {
    kwtest::ScratchDir dir;
    uint64_t clock = 1000;
    WorldOptions options = journaled(&clock);
    options.journalLimits.maxAgeMs = 5000;
    {
        WorldSimulation w(TERRAIN_FLAT, 1, 1, options, 0, nullptr);
        putCube(w, 126, 130, 3);
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
        clock = 3000;
        putCube(w, 127, 130, 4);
        clock = 10000;
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 20), SaveOutcome::Saved);
    }
    JournalContents c = readJournalFile("World1.dump.journal");
    // Records of 1000 are past the age at 10000; 3000 goes at 8000 and after.
    ASSERT_EQ(c.records.size(), 1u);
    EXPECT_EQ(c.records[0].kind, JournalKind::Save);

    // A record no world can hold, written after the last mark, is skipped.
    JournalRecord bad;
    bad.timeMs = 11000;
    bad.y = 70;
    JournalRecord good;
    good.timeMs = 11000;
    good.x = 10;
    good.y = 5;
    good.z = 10;
    good.after = 7;
    JournalWriter writer("World1.dump.journal");
    ASSERT_TRUE(writer.open());
    writer.append(bad);
    writer.append(good);
    writer.close();
    WorldSimulation loaded(worldFileName(1), options, 0, nullptr);
    EXPECT_EQ(loaded.getReplayedEdits(), 1u);
    EXPECT_EQ(loaded.getTerrain().getBlock(10, 5, 10), 7);
}

TEST(WorldJournal, DeletingAWorldTakesItsJournalAndANewWorldIgnoresAStaleOne) {
    kwtest::ScratchDir dir;
    uint64_t clock = 1000;
    {
        WorldSimulation w(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
        putCube(w, 126, 130, 3);
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
        putCube(w, 127, 130, 4);
    }
    ASSERT_TRUE(fileExists("World1.dump.journal"));
    deleteWorld(worldFileName(1));
    EXPECT_FALSE(fileExists("World1.dump.journal"));

    // A journal left behind without its world (removed by hand): a new world in the slot starts its own.
    {
        WorldSimulation w(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
        putCube(w, 126, 130, 3);
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
        putCube(w, 127, 130, 4);
    }
    const std::vector<unsigned char> stale = readWholeFile("World1.dump.journal", 1 << 20);
    deleteWorld(worldFileName(1));
    ASSERT_TRUE(writeFile("World1.dump.journal", stale.data(), stale.size()));
    {
        WorldSimulation w(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
        putCube(w, 120, 120, 9);
        ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
    }
    WorldSimulation loaded(worldFileName(1), journaled(&clock), 0, nullptr);
    EXPECT_EQ(loaded.getReplayedEdits(), 0u);
    EXPECT_EQ(loaded.getTerrain().getBlock(127, 2, 130), BLOCK_AIR);
    EXPECT_EQ(readJournalFile("World1.dump.journal").records.size(), 1u);  // its own first save's mark
}

TEST(WorldJournal, AnUndoOnTheRunningWorldTakesTheRailsAlongAndIsItselfUndone) {
    kwtest::ScratchDir dir;
    uint64_t clock = 1000;
    WorldSimulation w(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
    // A world owns its slot, and journals, from its first save.
    w.getKeeper().markChanged();
    ASSERT_EQ(w.save(Vec3(128.5f, 4.5f, 128.5f), 10), SaveOutcome::Saved);
    ASSERT_TRUE(w.hasJournal());
    clock = 10 * 60 * 1000;
    PlayerBody body;
    body.position = Vec3(128.5f, 4.5f, 128.5f);
    for (int x = 126; x <= 128; ++x) {
        uint8_t rail = ITEM_RAIL;
        w.put(body, BlockPos(x, 1, 130), FACE_TOP, rail, 100, "Grief");
    }
    uint8_t cart = ITEM_CART;
    w.put(body, BlockPos(127, 1, 130), FACE_TOP, cart, 100, "Grief");
    ASSERT_TRUE(w.getRails().hasRail(127, 1, 130));
    ASSERT_TRUE(w.getRails().isCartPlaced());
    // Ada's block beside the rails is no part of Grief's doing.
    uint8_t stone = 3;
    w.put(body, BlockPos(126, 1, 131), FACE_TOP, stone, 100, "Ada");

    clock += 60 * 1000;
    const UndoPlan plan = w.undo("grief", 5);
    EXPECT_EQ(plan.restored, 3u);
    EXPECT_EQ(plan.left, 0u);
    // The cells and the rail set agree: no rail the cart could still run on.
    for (int x = 126; x <= 128; ++x) {
        EXPECT_TRUE(w.getTerrain().entitiesAt(x, 1, 130, ENTITY_RAIL).empty()) << x;
        EXPECT_FALSE(w.getRails().hasRail(x, 1, 130)) << x;
    }
    EXPECT_FALSE(w.getRails().isCartPlaced());
    EXPECT_EQ(w.getTerrain().getBlock(126, 2, 131), 4) << "Ada's block stays";

    // The undo went into the journal as the server's change: taking it back brings the rails again.
    const std::vector<JournalRecord> history = w.cellHistory(BlockPos(127, 1, 130), 10);
    ASSERT_GE(history.size(), 2u);
    EXPECT_EQ(history[0].player, "");
    EXPECT_EQ(history[1].player, "Grief");
    clock += 1000;
    EXPECT_EQ(w.undo("", 5).restored, 3u);
    for (int x = 126; x <= 128; ++x) EXPECT_TRUE(w.getRails().hasRail(x, 1, 130)) << x;
    // A minute span that ends before the changes finds nothing.
    clock += 10 * 60 * 1000;
    EXPECT_EQ(w.undo("Grief", 1).restored, 0u);
}

TEST(WorldJournal, AWorldThatIsNeverWrittenLeavesNoFileThroughAutosavesAndSaves) {
    kwtest::ScratchDir dir;
    uint64_t clock = 1000;
    WorldOptions o = journaled(&clock);
    o.written = false;
    WorldSimulation w(TERRAIN_FLAT, 1, 1, o, 0, nullptr);
    putCube(w, 126, 130, 3);
    const Vec3 at(128.5f, 4.5f, 128.5f);
    EXPECT_FALSE(w.tick(12, AUTOSAVE_INTERVAL_MS + 12, at)) << "no autosave tried";
    EXPECT_EQ(w.save(at, AUTOSAVE_INTERVAL_MS + 20), SaveOutcome::NothingChanged);
    EXPECT_TRUE(std::filesystem::is_empty(dir.path()));
}
