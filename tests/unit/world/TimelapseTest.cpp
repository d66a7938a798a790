// The time-lapse's rules: the world taken back to the journal's first
// record and played forward again, the clock that applies the changes with
// long gaps shortened, and the circling camera's centre and distance.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <tuple>
#include <vector>

#include "Core/Files.h"
#include "Core/TimelapseExportOptions.h"
#include "Core/TimelapseLine.h"
#include "World/EditJournal.h"
#include "World/Items.h"
#include "World/JournalCells.h"
#include "World/JournalUndo.h"
#include "World/Terrain.h"
#include "World/TimelapseClock.h"
#include "World/TimelapseHistory.h"
#include "World/TimelapseOrbit.h"
#include "World/WorldJournal.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

const char* const JOURNAL = "World1.dump.journal";
constexpr int BLOCK_TNT_ITEM = 46;

// The world reads the time through the pointer at each call, so a test moves the journal's time by
// changing its own variable. That variable must outlive the world.
WorldOptions journaled(uint64_t* clock) {
    WorldOptions o(false, false);
    o.journal = true;
    o.actor = "Ada";
    o.wallClockMs = [clock] { return *clock; };
    return o;
}

// A world's cells and entities; the entities' order in the list means nothing.
struct WorldState {
    std::vector<uint8_t> grid;
    std::vector<std::tuple<int32_t, int32_t, int32_t, int32_t, int32_t>> entities;
    // Copies all TERRAIN_CELLS bytes, so the snapshot stays as it was when the terrain changes
    // later. The sort below lets two lists of the same entities in different orders compare equal.
    explicit WorldState(const Terrain& t) : grid(t.rawBlocks(), t.rawBlocks() + TERRAIN_CELLS) {
        for (const Entity& e : t.allEntities()) entities.emplace_back(e.x, e.y, e.z, e.type, e.dir);
        std::sort(entities.begin(), entities.end());
    }
    // The first differing cell's index, for a readable failure; -1 when the grids agree.
    long firstDifference(const WorldState& o) const {
        // Only one end is given, so the other grid must be at least as long. It is, because the
        // constructor always copies TERRAIN_CELLS bytes.
        const auto d = std::mismatch(grid.begin(), grid.end(), o.grid.begin());
        return d.first == grid.end() ? -1 : static_cast<long>(d.first - grid.begin());
    }
};

// The index comes first so that a failure names a cell. The grids are compared with == inside
// EXPECT_TRUE, which keeps gtest from printing their contents.
void expectSame(const WorldState& got, const WorldState& want) {
    EXPECT_EQ(got.firstDifference(want), -1);
    EXPECT_TRUE(got.grid == want.grid);
    EXPECT_EQ(got.entities, want.entities);
}

// Loads slot 1 through the simulation itself, without the time-lapse functions, so its result can
// serve as the expected end of a lapse. The state is copied out before the world is destroyed.
WorldState savedWorld(uint64_t* clock) {
    WorldSimulation w(worldFileName(1), journaled(clock), 0, nullptr);
    return WorldState(w.getTerrain());
}

// The saved world taken back to the journal's start, and then played forward.
struct Lapse {
    std::unique_ptr<Terrain> terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
    std::vector<JournalRecord> changes;
    // The order matters: the terrain must hold the saved end state before the changes are taken
    // back from it. File names are relative, so a Lapse reads whatever the test has left in the
    // scratch directory.
    Lapse() {
        loadSavedWorld(worldFileName(1), *terrain);
        changes = timelapseChanges(readJournalFile(JOURNAL));
        rewindChanges(*terrain, changes);
    }
    // Expects the terrain as the constructor left it, at the journal's start. The changes are
    // applied in the order they were read, since a later one may touch the same cell as an earlier
    // one.
    void playForward() {
        for (const JournalRecord& r : changes) applyChange(*terrain, r);
    }
};

class TimelapseWorld : public kwtest::ScratchDirTest {
protected:
    // Plays a world on the flat generator: puts, digs, a door put and
    // opened, rails and the cart, a chain of explosives, a save, more
    // changes after it (replayed when the slot loads), and an operator's
    // undo of one player's last changes. `start` is the world at the
    // journal's first record.
    void play() {
        uint64_t clock = 1000;
        std::unique_ptr<WorldSimulation> w =
            std::make_unique<WorldSimulation>(TERRAIN_FLAT, 1, 1, journaled(&clock), 0, nullptr);
        // Put before the first save, so this block belongs to `start` and is not among the
        // journal's changes.
        put(*w, BlockPos(120, 1, 120), 3);
        ASSERT_EQ(w->save(EYE, 10), SaveOutcome::Saved);  // from here on the slot is journaled
        start = std::make_unique<WorldState>(w->getTerrain());
        uint32_t now = 100;
        // Each step moves the wall clock by 700 ms and the game's time by 20 ms. The journal is
        // stamped with the first, the simulation is told the second.
        auto step = [&] {
            clock += 700;
            now += 20;
            return now;
        };
        for (int x = 121; x < 125; ++x) put(*w, BlockPos(x, 1, 120), 4, "", step());
        for (int y = 2; y < 4; ++y) put(*w, BlockPos(121, y, 120), 5, "Bob", step());
        w->dig(body, BlockPos(122, 2, 120), FACE_TOP, step());
        w->dig(body, BlockPos(123, 1, 120), FACE_TOP, step());
        put(*w, BlockPos(126, 1, 126), ITEM_DOOR, "", step());
        // The first put aims at the top of the cell at y 1, and this one at the cell above it,
        // where the door now stands.
        put(*w, BlockPos(126, 2, 126), ITEM_DOOR, "", step(), FACE_NEG_Z);  // opens it
        for (int z = 110; z < 114; ++z) put(*w, BlockPos(110, 1, z), ITEM_RAIL, "", step());
        put(*w, BlockPos(110, 1, 111), ITEM_CART, "", step());
        for (int x = 130; x < 134; ++x) put(*w, BlockPos(x, 1, 130), BLOCK_TNT_ITEM, "", step());
        put(*w, BlockPos(130, 2, 130), ITEM_IGNITER, "", step());
        // Besides letting the explosives go off, these 600 steps move the wall clock by 600 * 700
        // = 420000 ms. Bob's first two puts are then seven minutes old, well outside the minute
        // that the undo below covers.
        for (int i = 0; i < 600; ++i) w->tick(20, step(), EYE);
        // What was done up to here is in the slot's dump. The five changes that follow are only in
        // the journal, so loading the slot has to replay them.
        ASSERT_EQ(w->save(EYE, step()), SaveOutcome::Saved);
        for (int z = 121; z < 124; ++z) put(*w, BlockPos(140, 1, z), 7, "Bob", step());
        w->dig(body, BlockPos(121, 2, 120), FACE_TOP, step(), "Bob");
        put(*w, BlockPos(141, 1, 121), 8, "", step());
        w.reset();  // gone without a save

        // An operator takes back what Bob did in the last minute, as the server would.
        auto t = std::make_unique<Terrain>(TERRAIN_EMPTY, 0);
        loadSavedWorld(worldFileName(1), *t);
        // The plan is made against the world as it loads now. Since the second save there have
        // been only five steps, 3500 ms, so Bob's three puts and his dig all fall within the last
        // 60000 ms.
        const UndoPlan plan = planUndo(readJournalFile(JOURNAL).records, *t, "Bob", clock - 60000);
        ASSERT_GT(plan.restored, 0u);
        WorldJournal journal(*t, JournalLimits(), [&clock] { return clock; });
        // The journal has to be attached before the restores, so that the cells set below are
        // recorded as changes of their own.
        ASSERT_TRUE(journal.attach(JOURNAL, false));
        clock += 700;
        for (const CellRestore& r : plan.restores) setJournalCell(*t, r.pos.x, r.pos.y, r.pos.z, r.value, r.entities);
        // The empty name marks the restores as nobody's. The first test looks for such a record at
        // x 140, where Bob's blocks turn back to air.
        journal.commit("");
        // Taken after the undo is committed, so `saved` includes the restores as well as the
        // changes replayed from the journal.
        saved = std::make_unique<WorldState>(savedWorld(&clock));
    }
    void put(WorldSimulation& w, const BlockPos& on, int item, const std::string& actor = "", uint32_t now = 50,
             int32_t face = FACE_TOP) {
        uint8_t held = static_cast<uint8_t>(item);
        w.put(body, on, face, held, now, actor);
    }

    // Must stay declared before `body`, whose initialiser reads it: members are initialised in the
    // order of their declaration.
    const Vec3 EYE{128.5f, 4.5f, 100.5f};
    PlayerBody body = [this] {
        PlayerBody b;
        b.position = EYE;
        return b;
    }();
    // Both are empty until play() has run to its end. A failed assertion on the way leaves one or
    // both null.
    std::unique_ptr<WorldState> start, saved;
};

}  // namespace

TEST_F(TimelapseWorld, TakenBackAndPlayedForwardItIsTheSavedWorldByteForByte) {
    play();
    // A failed ASSERT inside play() only returns from play(). Without this check the test would go
    // on and dereference a null `start` or `saved`.
    ASSERT_FALSE(HasFatalFailure());
    Lapse lapse;
    // The play journaled every kind of change it holds.
    const auto has = [&](auto test) { return std::any_of(lapse.changes.begin(), lapse.changes.end(), test); };
    EXPECT_TRUE(has([](const JournalRecord& r) { return r.kind == JournalKind::Cart; }));
    EXPECT_TRUE(has([](const JournalRecord& r) {
        // The entity's type and direction are packed into one number as type * FACE_COUNT +
        // direction, so the division drops the direction.
        const int type = r.entitiesAfter[0] / FACE_COUNT;
        return type == ENTITY_DOOR_A_OPEN || type == ENTITY_DOOR_B_OPEN;
    }));
    // An explosive that vanished with no player named: the chain went off by itself after it was
    // lit.
    EXPECT_TRUE(has([](const JournalRecord& r) { return r.player.empty() && r.before == BLOCK_TNT; }));
    EXPECT_TRUE(has([](const JournalRecord& r) { return r.player.empty() && r.x == 140 && r.after == BLOCK_AIR; }));
    EXPECT_TRUE(has([](const JournalRecord& r) { return r.player == "Bob" && r.before != BLOCK_AIR; }));
    // Guards the comparisons below: had taking the changes back done nothing, the terrain would
    // still equal the saved world.
    EXPECT_TRUE(WorldState(*lapse.terrain).grid != saved->grid);

    expectSame(WorldState(*lapse.terrain), *start);
    lapse.playForward();
    expectSame(WorldState(*lapse.terrain), *saved);
}

TEST_F(TimelapseWorld, NothingOfTheSlotIsWrittenByATimelapse) {
    play();
    ASSERT_FALSE(HasFatalFailure());
    // Both files are read before the lapse is built, so the comparison covers loading and taking
    // back as well as playing forward.
    const std::vector<unsigned char> grid = readWholeFile("World1.dump", 8u << 20);
    const std::vector<unsigned char> journal = readWholeFile(JOURNAL, 8u << 20);
    Lapse lapse;
    lapse.playForward();
    EXPECT_EQ(readWholeFile("World1.dump", 8u << 20), grid);
    EXPECT_EQ(readWholeFile(JOURNAL, 8u << 20), journal);
}

TEST_F(TimelapseWorld, ATornJournalPlaysUpToItsLastWholeRecord) {
    play();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<unsigned char> bytes = readWholeFile(JOURNAL, 8u << 20);
    // The number of whole records before the cut. Half a record less leaves whole - 1 complete
    // ones and a remainder that the reader must drop.
    const size_t whole = (bytes.size() - JOURNAL_HEADER_BYTES) / JOURNAL_RECORD_BYTES;
    // The last record cut in half: the undo's last restore is lost.
    bytes.resize(bytes.size() - JOURNAL_RECORD_BYTES / 2);
    writeBytes(JOURNAL, bytes);
    const JournalContents torn = readJournalFile(JOURNAL);
    EXPECT_EQ(torn.records.size(), whole - 1);

    Lapse lapse;
    // Losing the last record must not shift the beginning: the loaded world lacks that change too,
    // so taking back the remaining ones still arrives at `start`.
    expectSame(WorldState(*lapse.terrain), *start);
    lapse.playForward();
    uint64_t clock = 0;
    const WorldState tornSaved = savedWorld(&clock);
    // `saved` still includes the lost restore. If the two worlds were equal, the cut would have
    // changed nothing and the comparison below would prove little.
    EXPECT_TRUE(tornSaved.grid != saved->grid || tornSaved.entities != saved->entities);
    expectSame(WorldState(*lapse.terrain), tornSaved);
}

TEST_F(TimelapseWorld, ADamagedRecordIsLeftOutAndTheRestStillEndsAtTheSavedWorld) {
    play();
    ASSERT_FALSE(HasFatalFailure());
    std::vector<unsigned char> bytes = readWholeFile(JOURNAL, 8u << 20);
    const size_t records = (bytes.size() - JOURNAL_HEADER_BYTES) / JOURNAL_RECORD_BYTES;
    const size_t before = timelapseChanges(readJournalFile(JOURNAL)).size();
    // A flipped bit in a cell of the last record, an undo's restore after the last save.
    bytes[JOURNAL_HEADER_BYTES + (records - 1) * JOURNAL_RECORD_BYTES + 25] ^= 1;
    writeBytes(JOURNAL, bytes);

    Lapse lapse;
    // Exactly one change fewer: the damaged record is dropped alone, and those before it stay.
    EXPECT_EQ(lapse.changes.size(), before - 1);
    lapse.playForward();
    uint64_t clock = 0;
    // The expected world is loaded from the damaged journal too, so the loader and the lapse must
    // leave out the same record to agree.
    expectSame(WorldState(*lapse.terrain), savedWorld(&clock));
}

TEST_F(TimelapseWorld, TheLoadWorldButtonIsOfferedOnlyForAJournalWithACellChange) {
    EXPECT_FALSE(journalHoldsChanges(JOURNAL));  // none there
    JournalWriter writer(JOURNAL);
    ASSERT_TRUE(writer.open());
    // Neither a save mark nor a cart's record counts as a cell change, so a journal with only
    // these two still answers no.
    JournalRecord mark;
    mark.kind = JournalKind::Save;
    writer.append(mark);
    JournalRecord cart;
    cart.kind = JournalKind::Cart;
    writer.append(cart);
    // The check gets the file's name and not the writer, so the records have to reach the file
    // before it is asked.
    writer.sync(0, 0, true);
    EXPECT_FALSE(journalHoldsChanges(JOURNAL));
    // The kind is left at its default, which the check must count as a cell change.
    JournalRecord cell;
    cell.x = 3;
    cell.after = 4;
    writer.append(cell);
    writer.sync(0, 0, true);
    EXPECT_TRUE(journalHoldsChanges(JOURNAL));
    // Four bytes and no record after them: the answer must be no, without a failure.
    writeBytes(JOURNAL, {'K', 'W', 'J', '2'});
    EXPECT_FALSE(journalHoldsChanges(JOURNAL));
}

TEST(TimelapseClock, AppliesEachChangeAtItsTimeAndShortensLongGaps) {
    // A gap lasts its real length divided by the speed, but at most 1000 ms of lapse. A shortened
    // gap loses its beginning: after 500 ms at speed 100 in the gap of a day, 500 ms remain, so
    // the time shown is 500 * 100 = 50000 ms before the next change.
    struct Case {
        std::vector<uint64_t> times;
        double speed;
        std::vector<double> steps;  // lapse ms per advance
        std::vector<size_t> due;    // after each
        uint64_t shownMs;           // after the last
    } cases[] = {
        // A change at the start is due at the first advance.
        {{1000, 1500, 2000}, 1, {0, 499, 1, 500}, {1, 1, 2, 3}, 2000},
        // Ten times real time.
        {{1000, 1500, 2000}, 10, {49, 1}, {1, 2}, 1500},
        // A day without a change lasts one second, at any speed.
        {{0, 86400000}, 1, {999, 1}, {1, 2}, 86400000},
        {{0, 86400000}, 100, {500}, {1}, 86400000 - 50000},
        {{0, 86400000}, 1000, {999, 1}, {1, 2}, 86400000},
        // A clock set back: no time passes.
        {{5000, 3000, 6000}, 1, {0, 999, 1}, {2, 2, 3}, 6000},
        // Several changes within one step.
        {{0, 10, 20, 30, 5000}, 1, {25, 1000}, {3, 4}, 4995},
    };
    for (const Case& c : cases) {
        // Each case gets a fresh clock, and its steps add up. With steps of 25 and 1000, the
        // change at 30 falls due 5 ms into the second step. The other 995 ms leave 5 of the
        // shortened gap, so 5000 - 5 = 4995 is shown.
        TimelapseClock clock(c.times);
        for (size_t i = 0; i < c.steps.size(); ++i)
            EXPECT_EQ(clock.advance(c.steps[i], c.speed), c.due[i]) << c.times.size() << " changes, step " << i;
        EXPECT_EQ(clock.shownTimeMs(), c.shownMs);
    }
}

TEST(TimelapseClock, LengthsAndTheSpeedThatFitsAJournalIntoARecording) {
    const TimelapseClock gaps({0, 500, 10000000, 10000400});
    // The gaps are 500, 9999500 and 400 ms. At speed 1 the middle one is cut to 1000, giving 1900.
    // At speed 100 it would still last 99995 ms and is cut again, giving 5 + 1000 + 4 = 1009.
    EXPECT_DOUBLE_EQ(gaps.lengthMs(1), 1900.0);
    EXPECT_DOUBLE_EQ(gaps.lengthMs(100), 1009.0);
    // Twenty seconds of building, a change every half second.
    std::vector<uint64_t> times;
    for (uint64_t t = 0; t <= 20000; t += 500) times.push_back(1700000000000 + t);
    const TimelapseClock building(times);
    const double speed = speedForLength(building, 10000);
    // Forty gaps of 500 ms make 20000 ms, so 10000 ms needs speed 2. The result may lie a little
    // above but not below, because a lower speed would overrun the recording.
    EXPECT_GE(speed, 2.0);
    EXPECT_LE(speed, 2.001);
    // Slower than real time it never goes: a short journal ends early.
    EXPECT_DOUBLE_EQ(speedForLength(building, 40000), 1.0);
    // Two changes at the same moment have a length of zero, which fits at any speed, so the lowest
    // one is given.
    EXPECT_DOUBLE_EQ(speedForLength(TimelapseClock({7, 7}), 10000), 1.0);

    TimelapseClock ended(times);
    // Ending early makes every change due at once and leaves the shown time at that of the last
    // one.
    EXPECT_EQ(ended.finish(), times.size());
    EXPECT_TRUE(ended.finished());
    EXPECT_EQ(ended.shownTimeMs(), 1700000020000u);
}

TEST(TimelapseClock, SpeedsStepFromOneToAThousand) {
    const int32_t up[] = {2, 5, 10, 20, 50, 100, 200, 500, 1000, 1000};
    int32_t s = 1;
    // `s` carries over from one step to the next, so the list walks the whole ladder. The repeated
    // 1000 checks that the top holds, as the repeated 1 does on the way down.
    for (int32_t want : up) EXPECT_EQ(s = fasterSpeed(s), want);
    const int32_t down[] = {500, 200, 100, 50, 20, 10, 5, 2, 1, 1};
    for (int32_t want : down) EXPECT_EQ(s = slowerSpeed(s), want);
    // 3 is not on the ladder: it goes to the nearest step above or below.
    EXPECT_EQ(fasterSpeed(3), 5);
    EXPECT_EQ(slowerSpeed(3), 2);
}

TEST(TimelapseOrbit, CirclesTheCentreOfTheChangesAtADistanceThatShowsThemAll) {
    std::vector<JournalRecord> changes(3);
    changes[0].x = 10, changes[0].y = 2, changes[0].z = 10;
    changes[1].x = 29, changes[1].y = 9, changes[1].z = 30;
    changes[2].x = 15, changes[2].y = 5, changes[2].z = 12;
    const float half = 40.0f * 3.1415927f / 180.0f;
    const TimelapseOrbit orbit = orbitAround(changes, half);
    // A cell fills the space from its coordinate to one more, so x runs from 10 to 30, y from 2 to
    // 10 and z from 10 to 31. The centre is the middle of that box.
    EXPECT_NEAR(orbit.centre.x, 20.0f, 1e-4);
    EXPECT_NEAR(orbit.centre.y, 6.0f, 1e-4);
    EXPECT_NEAR(orbit.centre.z, 20.5f, 1e-4);
    // Half the box is 10 by 4 by 10.5, so a sphere around it has radius 15.0416. Divided by the
    // sine of the 40 degree half angle, that is the distance at which the sphere just fits the
    // view.
    EXPECT_NEAR(orbit.distance, 23.40059f, 1e-3);

    // The turn starts on the positive z side of the centre and moves towards positive x. The eye
    // stays 0.6 radians above the level: 23.40059 * sin(0.6) = 13.21297 over the centre's y of 6.
    const Vec3 first = orbitEye(orbit, 0);
    EXPECT_NEAR(first.x, 20.0f, 1e-3);
    EXPECT_NEAR(first.y, 19.21297f, 1e-3);
    EXPECT_NEAR(first.z, 39.81334f, 1e-3);
    const Vec3 quarter = orbitEye(orbit, TIMELAPSE_TURN_MS / 4);
    EXPECT_NEAR(quarter.x, 39.31334f, 1e-3);
    EXPECT_NEAR(quarter.z, 20.5f, 1e-3);
    const Vec3 round = orbitEye(orbit, TIMELAPSE_TURN_MS);
    EXPECT_NEAR(round.x, first.x, 1e-3);
    EXPECT_NEAR(round.z, first.z, 1e-3);

    // From anywhere on the circle every corner of every changed cell lies within the view.
    for (uint32_t ms = 0; ms < TIMELAPSE_TURN_MS; ms += 1000) {
        const Vec3 eye = orbitEye(orbit, ms);
        const Vec3 look = (orbit.centre - eye).normalized();
        for (const JournalRecord& r : changes)
            for (int corner = 0; corner < 8; ++corner) {
                // The three bits of `corner` choose the near or far side on x, y and z. Corner 5,
                // binary 101, adds one to x and z and nothing to y.
                const Vec3 p(r.x + (corner & 1), r.y + (corner >> 1 & 1), r.z + (corner >> 2 & 1));
                // Rounding can lift the dot product of two unit vectors just above 1, where acos
                // gives NaN and the comparison would fail. The minimum prevents that.
                EXPECT_LE(std::acos(std::min(1.0f, (p - eye).normalized().dot(look))), half + 1e-4f);
            }
    }
}

TEST(TimelapseOrbit, OneCellIsSeenFromTheLeastDistanceAndNoChangesFromTheGridsMiddle) {
    std::vector<JournalRecord> one(1);
    one[0].x = 100, one[0].y = 20, one[0].z = 50;
    const TimelapseOrbit near = orbitAround(one, 0.7f);
    EXPECT_NEAR(near.centre.x, 100.5f, 1e-5);
    EXPECT_NEAR(near.centre.y, 20.5f, 1e-5);
    EXPECT_NEAR(near.centre.z, 50.5f, 1e-5);
    // The sphere around a single cell has radius 0.866, which at this angle would put the eye only
    // about 1.34 away, so the least distance takes over.
    EXPECT_FLOAT_EQ(near.distance, TIMELAPSE_MIN_DISTANCE);
    // Without changes there is no box to take a middle from, so a fixed centre is used.
    const TimelapseOrbit none = orbitAround({}, 0.7f);
    EXPECT_FLOAT_EQ(none.centre.x, 128.0f);
    EXPECT_FLOAT_EQ(none.centre.y, 32.0f);
}

TEST(TimelapseLine, SaysWhenWhoAndHowFast) {
    std::tm t{};
    // tm_year counts from 1900 and tm_mon from 0, so 127 and 0 mean January 2027.
    t.tm_year = 127;
    t.tm_mon = 0;
    t.tm_mday = 1;
    t.tm_hour = 3;
    t.tm_min = 4;
    t.tm_sec = 9;
    EXPECT_EQ(timelapseLine(t, "Ada", 10, false), "2027-01-01 03:04:09  Ada  10x");
    // An empty player is shown as the world. A pause replaces the speed, and a speed of 0 leaves
    // the last part out altogether.
    EXPECT_EQ(timelapseLine(t, "", 1000, false), "2027-01-01 03:04:09  the world  1000x");
    EXPECT_EQ(timelapseLine(t, "Bob", 5, true), "2027-01-01 03:04:09  Bob  paused");
    EXPECT_EQ(timelapseLine(t, "Bob", 0, false), "2027-01-01 03:04:09  Bob");
}

TEST(TimelapseExportOptions, ReadsTheRecordingsWordsAndRefusesWhatMakesNone) {
    // A null `out` means that no options are expected, and the three numbers are then not
    // compared. Where the words leave them out, 20 seconds and 30 frames per second are expected.
    struct Case {
        std::vector<const char*> words;
        bool asked;
        int slot, seconds, fps;
        const char* out;
        const char* error;
    } cases[] = {
        {{"scrW", "800"}, false, 0, 0, 0, nullptr, ""},
        {{"--timelapse", "3", "--out", "f"}, true, 3, 20, 30, "f", ""},
        {{"--timelapse", "64", "--out", "d", "--seconds", "5", "--fps", "60", "scrW", "640", "scrH", "360"},
         true,
         64,
         5,
         60,
         "d",
         ""},
        {{"--out", "d", "--timelapse", "1"}, true, 1, 20, 30, "d", ""},
        {{"--timelapse", "1"}, true, 0, 0, 0, nullptr, "--timelapse needs --out DIR"},
        {{"--timelapse", "65", "--out", "d"}, true, 0, 0, 0, nullptr, "--timelapse needs a world slot, 1 to 64"},
        {{"--timelapse", "2x", "--out", "d"}, true, 0, 0, 0, nullptr, "--timelapse needs a world slot, 1 to 64"},
        {{"--timelapse"}, true, 0, 0, 0, nullptr, "--timelapse needs a world slot, 1 to 64"},
        {{"--timelapse", "1", "--out", "d", "--fps", "0"},
         true,
         0,
         0,
         0,
         nullptr,
         "--fps needs a whole number, 1 to 120"},
        {{"--timelapse", "1", "--out", "d", "--seconds", "3601"},
         true,
         0,
         0,
         0,
         nullptr,
         "--seconds needs a whole number, 1 to 3600"},
        {{"--timelapse", "1", "--out"}, true, 0, 0, 0, nullptr, "--out needs a directory"},
    };
    for (const Case& c : cases) {
        // The program's own name stands first, as in main's argv.
        std::vector<const char*> argv{"kwaderholm"};
        argv.insert(argv.end(), c.words.begin(), c.words.end());
        const TimelapseRequest r = timelapseRequest(static_cast<int>(argv.size()), argv.data());
        SCOPED_TRACE(c.words.front());
        EXPECT_EQ(r.asked, c.asked);
        EXPECT_EQ(r.error, c.error);
        // An ASSERT because the lines below dereference the options. Having them when none are
        // expected is a failure as well.
        ASSERT_EQ(r.options.has_value(), c.out != nullptr);
        if (!r.options) continue;
        EXPECT_EQ(r.options->slot, c.slot);
        EXPECT_EQ(r.options->seconds, c.seconds);
        EXPECT_EQ(r.options->fps, c.fps);
        EXPECT_EQ(r.options->outDir, c.out);
    }
    // Frames are counted from 0 but their files from 1. Twenty seconds at 30 frames per second
    // make 600 frames, so index 599 is the last and gets number 600.
    EXPECT_EQ(timelapseFrameName("out", 0), "out/frame000001.png");
    EXPECT_EQ(timelapseFrameName("out", 599), "out/frame000600.png");
    EXPECT_EQ(ffmpegCommand("out", 30),
              "ffmpeg -framerate 30 -i 'out/frame%06d.png' -c:v libx264 -pix_fmt yuv420p timelapse.mp4");
}
