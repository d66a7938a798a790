// When and where the world being played is written: slot worlds back to
// their slot, new worlds only once changed and never over another world,
// and the five-minute autosave.
#include <gtest/gtest.h>

#include <algorithm>
#include <filesystem>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Framework/Clock.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldKeeper.h"
#include "World/WorldSlots.h"
#include "support/TestSupport.h"

using namespace kw;
using Bytes = std::vector<unsigned char>;

namespace {

// Every coordinate has a fraction, and rounding would turn 12.7 and 99.9 into 13 and 100, so the
// expected spawn bytes 12, 30 and 99 show that the fraction is cut off.
const Vec3 CAMERA(12.7f, 30.2f, 99.9f);

// The tests work on relative names in the current directory and judge a save by the files found
// there afterwards. Time is passed in as plain millisecond values, so no test has to wait. A
// terrain reports to a keeper once addObserver has been called with it; the keeper is a local of
// the test, so nothing may change the terrain after that keeper is gone.
class WorldKeeperTest : public kwtest::ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        // This saver records the name it was given and reports success without writing a file. A
        // save that uses it therefore leaves just the four files listed by worldFiles.
        animals = [this](const std::string& name) {
            animalCalls.push_back(name);
            return true;
        };
    }
    // Stand-in slot files of other worlds: a few bytes each.
    static void occupy(std::initializer_list<int32_t> slots) {
        // Five bytes are far from a real grid's 4194304, so a size of 5 later proves that the slot
        // was not written. A failed ASSERT here leaves this helper, not the calling test.
        for (int32_t n : slots) ASSERT_TRUE(writeFile(worldFileName(n).c_str(), "other", 5));
    }
    // Maps each name to its full contents, so comparing two snapshots catches a rewritten file as
    // well as an added or removed one. It expects plain files; the limit of 5 MiB leaves room for
    // a 4 MiB grid.
    static std::map<std::string, Bytes> directory() {
        std::map<std::string, Bytes> files;
        for (const auto& e : std::filesystem::directory_iterator("."))
            files[e.path().filename()] = readWholeFile(e.path().c_str(), 5u << 20);
        return files;
    }
    static std::vector<std::string> names() {
        std::vector<std::string> out;
        for (const auto& e : std::filesystem::directory_iterator(".")) out.push_back(e.path().filename());
        // Directory iteration has no defined order, so the names are sorted before they are
        // compared with a fixed list.
        std::sort(out.begin(), out.end());
        return out;
    }
    static std::vector<std::string> worldFiles(int32_t n) {
        const std::string w = worldFileName(n);
        // Already in sorted order, so the result can be compared directly with names(). The
        // animals' files are absent because neither the recording saver nor an empty one writes
        // them.
        return {w, w + ".edescr", w + ".entities", w + ".spawnpos"};
    }

    std::unique_ptr<Terrain> terrain;
    AnimalSaver animals;
    // One entry per call of the recording saver, so its size also counts the saves that reached
    // the animals.
    std::vector<std::string> animalCalls;
};

TEST_F(WorldKeeperTest, LoadedWorldIsWrittenBackToItsSlotEvenUnchanged) {
    occupy({1, 5});
    terrain->setBlock(3, 4, 5, 9);
    ASSERT_TRUE(terrain->addEntity(Entity(1, 2, 3, ENTITY_RAIL, FACE_TOP)));
    // The keeper is not registered as an observer here, so it hears of neither edit above. The
    // save goes through because a world loaded from a slot is written back regardless.
    WorldKeeper keeper = WorldKeeper::forSlot(5, 0);
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, animals, 10), SaveOutcome::Saved);

    EXPECT_EQ(readWholeFile("World5.dump", 5u << 20).size(), 4194304u);
    // The grid holds one byte per cell, with x stepping by 16384, y by 256 and z by 1. Cell (3, 4,
    // 5) is at 49152 + 1024 + 5 = 50181.
    EXPECT_EQ(readWholeFile("World5.dump", 5u << 20)[3 * 16384 + 4 * 256 + 5], 9);
    // Three little-endian 32-bit integers, x, y and z, with the camera's fractions dropped.
    EXPECT_EQ(readWholeFile("World5.dump.spawnpos", 100), Bytes({12, 0, 0, 0, 30, 0, 0, 0, 99, 0, 0, 0}));
    // One entity was added, and the descriptor reads 1 as a little-endian 32-bit integer; the
    // entity file beside it is 20 bytes long.
    EXPECT_EQ(readWholeFile("World5.dump.edescr", 100), Bytes({1, 0, 0, 0}));
    EXPECT_EQ(readWholeFile("World5.dump.entities", 100).size(), 20u);
    EXPECT_EQ(readWholeFile("World1.dump", 100), Bytes({'o', 't', 'h', 'e', 'r'}));
    EXPECT_EQ(animalCalls, std::vector<std::string>({"World5.dump"}));
    EXPECT_EQ(keeper.ownedSlot(), 5);
}

TEST_F(WorldKeeperTest, UntouchedNewWorldWritesNothing) {
    WorldKeeper keeper = WorldKeeper::forNewWorld(1, 0);
    terrain->addObserver(&keeper);
    // The observer is already registered at this point, so the result below shows that setBlock
    // does not notify it, unlike changeBlock in the other tests.
    terrain->setBlock(1, 1, 1, 4);  // generators and loaders write silently
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, animals, 10), SaveOutcome::NothingChanged);
    EXPECT_TRUE(names().empty());
    EXPECT_TRUE(animalCalls.empty());
    // -1 means that the keeper has no slot yet; a save with nothing to write does not claim one.
    EXPECT_EQ(keeper.ownedSlot(), -1);
}

TEST_F(WorldKeeperTest, ChangedNewWorldTakesItsIndexWhenFreeElseTheFirstFreeSlot) {
    // With 1, 2 and 3 taken, a wanted 2 moves on to 4. With 1 and 3 taken, a wanted 3 goes back to
    // 2, because the search starts from the lowest slot and not from the wanted one. The last case
    // accepts 64, the highest slot.
    const struct {
        std::vector<int32_t> taken;
        int32_t worldIndex;
        int32_t expected;
    } cases[] = {
        {{}, 1, 1}, {{1, 2, 4}, 3, 3}, {{1, 2, 3}, 2, 4}, {{2}, 5, 5}, {{1, 3}, 3, 2}, {{1}, 64, 64},
    };
    for (const auto& c : cases) {
        // The next line deletes everything in the current directory, so that directory is first
        // set to the scratch one.
        std::filesystem::current_path(scratchDir());
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
        for (int32_t n : c.taken) ASSERT_TRUE(writeFile(worldFileName(n).c_str(), "other", 5));
        // Each case gets its own terrain, so no keeper from an earlier pass, already destroyed, is
        // still registered with it.
        auto world = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        WorldKeeper keeper = WorldKeeper::forNewWorld(c.worldIndex, 0);
        world->addObserver(&keeper);
        world->changeBlock(7, 7, 7, 3);
        EXPECT_EQ(keeper.saveNow(*world, CAMERA, animals, 10), SaveOutcome::Saved) << c.worldIndex;
        EXPECT_EQ(keeper.ownedSlot(), c.expected) << c.worldIndex;
        EXPECT_EQ(readWholeFile(worldFileName(c.expected).c_str(), 5u << 20).size(), 4194304u);
        for (int32_t n : c.taken) {
            EXPECT_EQ(readWholeFile(worldFileName(n).c_str(), 100).size(), 5u) << "slot " << n;
        }
    }
}

TEST_F(WorldKeeperTest, EntityChangeAloneMakesANewWorldWorthSaving) {
    WorldKeeper keeper = WorldKeeper::forNewWorld(2, 0);
    terrain->addObserver(&keeper);
    ASSERT_TRUE(terrain->addEntity(Entity(4, 5, 6, ENTITY_GLASS, FACE_POS_Z)));
    // An empty AnimalSaver is allowed: the save succeeds and no animals' files appear.
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, AnimalSaver(), 10), SaveOutcome::Saved);
    EXPECT_EQ(names(), worldFiles(2));
}

TEST_F(WorldKeeperTest, SideFilesComeBeforeTheGrid) {
    WorldKeeper keeper = WorldKeeper::forNewWorld(1, 0);
    terrain->addObserver(&keeper);
    terrain->changeBlock(7, 7, 7, 3);
    std::vector<std::string> presentAtAnimals;
    // The saver runs in the middle of a save, so listing the directory from inside it shows what
    // has been written by then. The three side files are there and World1.dump is not, which puts
    // the grid after the animals.
    AnimalSaver probe = [&](const std::string& name) {
        for (const std::string& f : names()) presentAtAnimals.push_back(f);
        // The length is given explicitly because the data consists of zero bytes, which would end
        // an ordinary C string at once.
        EXPECT_TRUE(writeFile((name + ".adescr").c_str(), "\0\0\0\0", 4));
        return true;
    };
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, probe, 10), SaveOutcome::Saved);
    EXPECT_EQ(presentAtAnimals,
              std::vector<std::string>({"World1.dump.edescr", "World1.dump.entities", "World1.dump.spawnpos"}));
}

TEST_F(WorldKeeperTest, LaterSavesGoToTheOwnedSlot) {
    occupy({1});
    WorldKeeper keeper = WorldKeeper::forNewWorld(2, 0);
    terrain->addObserver(&keeper);
    terrain->changeBlock(7, 7, 7, 3);
    ASSERT_EQ(keeper.saveNow(*terrain, CAMERA, animals, 10), SaveOutcome::Saved);
    // Now its own slot is in use and slot 3 is the first free one; it must not move there.
    terrain->changeBlock(7, 7, 7, 0);
    // The first save was at 10, so this is exactly one interval later, and the pending change
    // makes the autosave due.
    EXPECT_TRUE(keeper.tick(10 + AUTOSAVE_INTERVAL_MS, *terrain, CAMERA, animals));
    // Unchanged since: leaving still writes the owned world back (camera, animals).
    EXPECT_EQ(keeper.saveNow(*terrain, Vec3(1, 2, 3), animals, 20 + AUTOSAVE_INTERVAL_MS), SaveOutcome::Saved);
    std::vector<std::string> expected = {"World1.dump"};
    for (const std::string& f : worldFiles(2)) expected.push_back(f);
    EXPECT_EQ(names(), expected);
    EXPECT_EQ(readWholeFile("World2.dump", 5u << 20)[7 * 16384 + 7 * 256 + 7], 0);
    EXPECT_EQ(readWholeFile("World2.dump.spawnpos", 100), Bytes({1, 0, 0, 0, 2, 0, 0, 0, 3, 0, 0, 0}));
    // Three calls, all for slot 2: the first save, the autosave and the final save without a
    // change.
    EXPECT_EQ(animalCalls, std::vector<std::string>(3, "World2.dump"));
}

TEST_F(WorldKeeperTest, AllSlotsInUseLeaveTheDirectoryUntouchedAndSaySo) {
    for (int32_t n = 1; n <= MAX_WORLD_SLOTS; ++n) occupy({n});
    // A side file of the very slot the new world asks for. It must survive, so leftovers may be
    // cleared only once a slot has really been claimed.
    ASSERT_TRUE(writeFile("World64.dump.animals", "keep", 4));
    const auto before = directory();
    WorldKeeper keeper = WorldKeeper::forNewWorld(64, 0);
    terrain->addObserver(&keeper);
    terrain->changeBlock(7, 7, 7, 3);
    testing::internal::CaptureStdout();
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, animals, 10), SaveOutcome::SlotsFull);
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "World not saved: all 64 world slots are in use.\n");
    EXPECT_EQ(directory(), before);
    EXPECT_TRUE(animalCalls.empty());
    EXPECT_EQ(keeper.ownedSlot(), -1);
    // The autosave does not retry every frame, only after another interval.
    testing::internal::CaptureStdout();
    // The failed attempt at 10 restarts the interval, so one millisecond short of it nothing is
    // tried. The next tick returns true although nothing is saved: the result tells that a save
    // was attempted, not that it succeeded. One message captured over both calls confirms a single
    // attempt.
    EXPECT_FALSE(keeper.tick(10 + AUTOSAVE_INTERVAL_MS - 1, *terrain, CAMERA, animals));
    EXPECT_TRUE(keeper.tick(10 + AUTOSAVE_INTERVAL_MS, *terrain, CAMERA, animals));
    EXPECT_EQ(testing::internal::GetCapturedStdout(), "World not saved: all 64 world slots are in use.\n");
    EXPECT_EQ(directory(), before);
}

TEST_F(WorldKeeperTest, ClaimedSlotLosesLeftoverSideFiles) {
    // Leftovers of a world whose deletion was cut short.
    ASSERT_TRUE(writeFile("World1.dump.animals", "stale", 5));
    // Without World1.dump the slot counts as free despite these two files. The empty saver below
    // would not overwrite them, so they would end up attached to the new world unless the claim
    // removes them.
    ASSERT_TRUE(writeFile("World1.dump.adescr", "\1\0\0\0", 4));
    WorldKeeper keeper = WorldKeeper::forNewWorld(1, 0);
    terrain->addObserver(&keeper);
    terrain->changeBlock(7, 7, 7, 3);
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, AnimalSaver(), 10), SaveOutcome::Saved);
    EXPECT_EQ(names(), worldFiles(1));
}

TEST_F(WorldKeeperTest, AutosaveEveryFiveMinutesOnlyWhenChanged) {
    // The counter has 967296 ms left before 2^32. The first three advances use 900000 of them, so
    // the wrap falls in the final advance of 900000, where an unchanged world must still not be
    // saved.
    useManualClock(4294000000u);  // the tick counter wraps during the test
    WorldKeeper keeper = WorldKeeper::forNewWorld(1, ticks());
    terrain->addObserver(&keeper);

    advanceManualClock(600000);  // ten minutes, nothing changed
    EXPECT_FALSE(keeper.tick(ticks(), *terrain, CAMERA, animals));
    EXPECT_TRUE(names().empty());

    terrain->changeBlock(1, 1, 1, 5);
    EXPECT_TRUE(keeper.hasUnsavedChanges());
    // More than five minutes since the start: saved at once.
    EXPECT_TRUE(keeper.tick(ticks(), *terrain, CAMERA, animals));
    EXPECT_EQ(names(), worldFiles(1));
    EXPECT_FALSE(keeper.hasUnsavedChanges());

    terrain->changeBlock(1, 1, 1, 6);
    // The interval now runs from the save just made. At 299999 ms the file still holds 5 in cell
    // (1, 1, 1), and one more millisecond, 300000 in all, makes the save due.
    advanceManualClock(299999);
    EXPECT_FALSE(keeper.tick(ticks(), *terrain, CAMERA, animals));
    EXPECT_EQ(readWholeFile("World1.dump", 5u << 20)[16384 + 256 + 1], 5);
    advanceManualClock(1);
    EXPECT_TRUE(keeper.tick(ticks(), *terrain, CAMERA, animals));
    EXPECT_EQ(readWholeFile("World1.dump", 5u << 20)[16384 + 256 + 1], 6);

    advanceManualClock(900000);  // nothing changed since that save
    EXPECT_FALSE(keeper.tick(ticks(), *terrain, CAMERA, animals));
    EXPECT_EQ(animalCalls.size(), 2u);
}

TEST_F(WorldKeeperTest, LoadedWorldAutosavesOnlyAfterAChange) {
    occupy({3});
    WorldKeeper keeper = WorldKeeper::forSlot(3, 0);
    terrain->addObserver(&keeper);
    // Three intervals have passed, yet an unchanged world is left alone, unlike with saveNow. This
    // refusal does not restart the interval: the same clock reading saves as soon as there is a
    // change.
    EXPECT_FALSE(keeper.tick(AUTOSAVE_INTERVAL_MS * 3, *terrain, CAMERA, animals));
    EXPECT_EQ(readWholeFile("World3.dump", 100).size(), 5u);
    terrain->changeBlock(1, 1, 1, 5);
    EXPECT_TRUE(keeper.tick(AUTOSAVE_INTERVAL_MS * 3, *terrain, CAMERA, animals));
    EXPECT_EQ(names(), worldFiles(3));
}

TEST_F(WorldKeeperTest, FailedSideFileKeepsTheChangePending) {
    occupy({1});
    // A directory with content where the spawn file goes: it cannot be replaced.
    ASSERT_TRUE(std::filesystem::create_directories("World1.dump.spawnpos/x"));
    WorldKeeper keeper = WorldKeeper::forSlot(1, 0);
    terrain->addObserver(&keeper);
    terrain->changeBlock(1, 1, 1, 5);
    // One failed side file does not stop the rest of the save, but it decides the outcome and
    // keeps the world marked as changed.
    EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, animals, 10), SaveOutcome::WriteFailed);
    EXPECT_TRUE(keeper.hasUnsavedChanges());
    // The grid still went out, and no temporary file stayed behind.
    EXPECT_EQ(readWholeFile("World1.dump", 5u << 20).size(), 4194304u);
    EXPECT_EQ(names(), std::vector<std::string>(
                           {"World1.dump", "World1.dump.edescr", "World1.dump.entities", "World1.dump.spawnpos"}));
}

}  // namespace

namespace {

// A directory with content where a file must go: even root cannot replace it.
void blockWithDirectory(const std::string& path) { ASSERT_TRUE(std::filesystem::create_directories(path + "/x")); }

}  // namespace

// Every failed write is said: one line on standard output, the same text for
// the HUD, and the change stays pending until a save gets through.
TEST_F(WorldKeeperTest, FailedWritesAreSaidAndTheNextSaveTriesAgain) {
    // The path made unwritable, and the message expected for it without its line break.
    struct Case {
        const char* blocked;
        const char* line;
    };
    const Case cases[] = {
        {"World1.dump", "World not saved: could not write World1.dump (Is a directory)"},
        {"World1.dump.entities", "World not saved: could not write World1.dump's entities (Is a directory)"},
        {"World1.dump.spawnpos", "World not saved: could not write World1.dump's spawn position (Is a directory)"},
        {"World1.dump.animals", "World not saved: could not write World1.dump's animals (Is a directory)"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.blocked);
        for (const auto& e : std::filesystem::directory_iterator(".")) std::filesystem::remove_all(e.path());
        blockWithDirectory(c.blocked);
        // The animals' writer as the game's: it fails when its file cannot be written.
        AnimalSaver herd = [](const std::string& name) {
            // The descriptor goes out first and && stops at the first failure. When the .animals
            // path is blocked, the saver returns false with the descriptor already written.
            return writeFile((name + ".adescr").c_str(), "\0\0\0\0", 4) &&
                   writeFile((name + ".animals").c_str(), "", 0);
        };
        terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        WorldKeeper keeper = WorldKeeper::forSlot(1, 0);
        terrain->addObserver(&keeper);
        terrain->changeBlock(2, 2, 2, 9);

        testing::internal::CaptureStdout();
        EXPECT_EQ(keeper.saveNow(*terrain, CAMERA, herd, 10), SaveOutcome::WriteFailed);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), std::string(c.line) + "\n");
        EXPECT_EQ(keeper.failureMessage(), c.line);
        EXPECT_TRUE(keeper.hasUnsavedChanges());

        // Still pending: the autosave comes back to it five minutes later.
        std::filesystem::remove_all(c.blocked);
        EXPECT_FALSE(keeper.tick(10 + AUTOSAVE_INTERVAL_MS - 1, *terrain, CAMERA, herd));
        EXPECT_TRUE(keeper.tick(10 + AUTOSAVE_INTERVAL_MS, *terrain, CAMERA, herd));
        // A save that gets through clears the old message too, so the HUD has nothing left to
        // show.
        EXPECT_TRUE(keeper.failureMessage().empty());
        EXPECT_FALSE(keeper.hasUnsavedChanges());
        EXPECT_EQ(keeper.ownedSlot(), 1);
        EXPECT_EQ(readWholeFile("World1.dump", 5u << 20).size(), 4194304u);
        terrain.reset();  // it must not tell the keeper of this case about anything more
    }
}
