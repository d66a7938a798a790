/*
 * Exercises the journal of cell changes from its byte layout up to its use on a terrain. Records
 * made by cellRecord() are encoded, damaged or cut on purpose, then read back, so the tests fix
 * both what is accepted and what is skipped. The file tests work with relative names inside a
 * scratch directory, and each writer is closed by its scope before the file is read or opened
 * again. One test kills a writing child process and compares the file with the counts the child
 * reported through a pipe. The last ones carry records to and from terrain cells and read a file
 * through filters.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cstring>
#include <random>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "World/EditJournal.h"
#include "World/JournalCells.h"
#include "World/Terrain.h"
#include "WorldTestSupport.h"
#include "support/TestSupport.h"

using namespace kw;

namespace {

// y and z are fixed, so tests tell records apart by x or time. The kind keeps its default, which
// is written as 1 in the layout test; save marks have to set theirs.
JournalRecord cellRecord(uint64_t time, const std::string& who, uint8_t x, uint8_t before, uint8_t after) {
    JournalRecord r;
    r.timeMs = time;
    r.player = who;
    r.x = x;
    r.y = 10;
    r.z = 200;
    r.before = before;
    r.after = after;
    return r;
}

// Builds a whole journal in memory: the 16-byte header, then records of 48 bytes with nothing
// between them. Record i therefore starts at 16 + 48 * i, which the tests use to damage a chosen
// byte.
std::vector<uint8_t> journalBytes(const std::vector<JournalRecord>& records) {
    const auto h = journalHeader();
    std::vector<uint8_t> out(h.begin(), h.end());
    for (const JournalRecord& r : records) {
        const auto b = encodeJournalRecord(r);
        out.insert(out.end(), b.begin(), b.end());
    }
    return out;
}

}  // namespace

TEST(EditJournal, ARecordIsFortyEightBytesAsLaidOut) {
    JournalRecord r = cellRecord(0x0102030405060708ull, "Ada", 5, 3, 0);
    r.entitiesBefore[0] = ENTITY_GLASS * 6 + FACE_TOP;
    const auto b = encodeJournalRecord(r);
    // The time takes bytes 0 to 7, lowest byte first, and the name 16 bytes padded with zeros.
    // Byte 24 is the kind, followed by x, y, z, before and after; entity slots start at byte 30. A
    // slot packs type * 6 + face into one byte, here 17, and 0xFF marks an empty one.
    const std::vector<uint8_t> head = {8, 7, 6, 5, 4, 3, 2, 1, 'A', 'd', 'a', 0,   0, 0, 0,  0,
                                       0, 0, 0, 0, 0, 0, 0, 0, 1,   5,   10,  200, 3, 0, 17, 0xFF};
    EXPECT_EQ(std::vector<uint8_t>(b.begin(), b.begin() + 32), head);
    EXPECT_EQ(decodeJournalRecord(b.data()), r);
    const auto h = journalHeader();
    EXPECT_EQ(std::vector<uint8_t>(h.begin(), h.begin() + 6), (std::vector<uint8_t>{'K', 'W', 'J', '1', 48, 0}));

    // A name may fill all 16 bytes with no closing zero, so decoding must stop at the field's end;
    // longer names are cut.
    JournalRecord longName = r;
    longName.player = std::string(40, 'n');
    EXPECT_EQ(decodeJournalRecord(encodeJournalRecord(longName).data())->player, std::string(16, 'n'));
}

TEST(EditJournal, DamagedRecordsAreSkippedAndATornTailIgnored) {
    const std::vector<JournalRecord> records = {cellRecord(1, "Ada", 1, 0, 3), cellRecord(2, "Bob", 2, 3, 0),
                                                cellRecord(3, "", 3, 0, 9)};
    std::vector<uint8_t> bytes = journalBytes(records);
    // The second record starts at 64, and its byte 20 is padding after the name, so only the
    // checksum can tell that it changed.
    bytes[16 + 48 + 20] ^= 1;              // Bob's record: its checksum no longer holds
    bytes.insert(bytes.end(), {1, 2, 3});  // a torn fourth record
    // Fixed-size records let the reader step over a bad one and still find the third. The three
    // spare bytes are counted apart from damaged records.
    const JournalContents c = readJournal(bytes.data(), bytes.size());
    EXPECT_TRUE(c.header);
    EXPECT_EQ(c.damaged, 1u);
    EXPECT_EQ(c.trailingBytes, 3u);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0], records[0]);
    EXPECT_EQ(c.records[1], records[2]);

    bytes = journalBytes(records);
    uint8_t* first = bytes.data() + 16;
    first[24] = 9;  // an unknown kind, its checksum made right: still refused
    // The checksum is a CRC-32 of the first 44 bytes, stored in the last four with the lowest byte
    // first. With it correct, the refusal can only come from the kind.
    const auto crc = static_cast<uint32_t>(::crc32(0L, first, 44));
    for (int i = 0; i < 4; ++i) first[44 + i] = static_cast<uint8_t>(crc >> (8 * i));
    const JournalContents unknown = readJournal(bytes.data(), bytes.size());
    EXPECT_EQ(unknown.damaged, 1u);
    EXPECT_EQ(unknown.records.size(), 2u);

    // One differing character in the magic is enough to refuse the header, and so is input one
    // byte shorter than its 16 bytes.
    const std::vector<uint8_t> notOne = {'K', 'W', 'J', '2', 48, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0};
    EXPECT_FALSE(readJournal(notOne.data(), notOne.size()).header);
    EXPECT_FALSE(readJournal(bytes.data(), 15).header);
}

TEST(EditJournal, ReplayStartsAfterTheLastSaveMark) {
    JournalRecord save;
    save.kind = JournalKind::Save;
    std::vector<JournalRecord> r = {cellRecord(1, "a", 1, 0, 1), save,
                                    cellRecord(2, "a", 2, 0, 1), save,
                                    cellRecord(3, "a", 3, 0, 1), cellRecord(4, "a", 4, 0, 1)};
    // The result is an index: the last save mark is at 3, so replay begins at 4. When the mark is
    // the final record the index equals the size and nothing is replayed; with no mark it is 0 and
    // everything is.
    EXPECT_EQ(replayStart(r), 4u);
    r.resize(4);
    EXPECT_EQ(replayStart(r), 4u);
    r.resize(1);
    EXPECT_EQ(replayStart(r), 0u);
}

TEST(EditJournal, BoundingDropsTheOldestByAgeAndBySize) {
    std::vector<JournalRecord> r;
    for (uint64_t t = 1; t <= 10; ++t) r.push_back(cellRecord(t * 1000, "a", uint8_t(t), 0, 1));
    // Records have times 1000 to 10000 and x from 1 to 10. An age limit of 4500 puts the cut at
    // 5500, so 6000 and later stay. The size limit includes the header: 16 + 3 * 48 holds three
    // records, and 47 bytes more still do not hold a fourth.
    const struct {
        uint64_t now, maxAge;
        size_t maxBytes;
        uint8_t firstKept;
        size_t kept;
    } cases[] = {
        {10000, 100000, 1 << 20, 1, 10},     // nothing old, room for all
        {10000, 4500, 1 << 20, 6, 5},        // 5.5 s and older go
        {10000, 100000, 16 + 3 * 48, 8, 3},  // room for three
        {10000, 100000, 16 + 3 * 48 + 47, 8, 3},
        {10000, 1500, 16 + 3 * 48, 9, 2},  // both limits: the tighter holds
        {10000, 100000, 10, 0, 0},         // no room at all
    };
    for (const auto& c : cases) {
        const auto kept = boundJournal(r, c.now, c.maxAge, c.maxBytes);
        ASSERT_EQ(kept.size(), c.kept) << c.maxAge << " " << c.maxBytes;
        // front() and back() are undefined on an empty vector, which the last case returns.
        if (c.kept) {
            EXPECT_EQ(kept.front().x, c.firstKept);
            EXPECT_EQ(kept.back().x, 10);
        }
    }
}

TEST(EditJournal, TheWriterAppendsCutsATornTailAndRefusesAStrangeFile) {
    kwtest::ScratchDir scratch;
    {
        JournalWriter w("World1.dump.journal");
        ASSERT_TRUE(w.open());
        EXPECT_TRUE(w.append(cellRecord(1, "Ada", 1, 0, 3)));
        EXPECT_TRUE(w.sync(5, 1000, true));
    }
    {
        // A torn record at the end, as a crash in the middle of a write leaves it.
        std::vector<unsigned char> bytes = readWholeFile("World1.dump.journal", 1 << 20);
        ASSERT_EQ(bytes.size(), 16u + 48u);
        bytes.insert(bytes.end(), 20, 0xAB);
        ASSERT_TRUE(writeFile("World1.dump.journal", bytes.data(), bytes.size()));
        JournalWriter w("World1.dump.journal");
        // Opening must cut the 20 stray bytes before anything is appended. Left in place, they
        // would make the next record start at 84 instead of 64, and a reader stepping by 48 would
        // misread it.
        ASSERT_TRUE(w.open());
        EXPECT_TRUE(w.append(cellRecord(2, "Bob", 2, 3, 0)));
    }
    JournalContents c = readJournalFile("World1.dump.journal");
    EXPECT_EQ(c.damaged + c.trailingBytes, 0u);
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[1].player, "Bob");

    {
        JournalWriter w("World1.dump.journal");
        ASSERT_TRUE(w.open());
        // The rewrite replaces the whole content with the one record given, and the same writer
        // must then append behind it, not to the old content.
        EXPECT_TRUE(w.rewrite({c.records[1]}));
        EXPECT_TRUE(w.append(cellRecord(3, "Cy", 3, 0, 5)));
    }
    c = readJournalFile("World1.dump.journal");
    ASSERT_EQ(c.records.size(), 2u);
    EXPECT_EQ(c.records[0].player, "Bob");
    EXPECT_EQ(c.records[1].player, "Cy");

    const char text[] = "not a journal at all";
    ASSERT_TRUE(writeFile("other.journal", text, sizeof text));
    JournalWriter strange("other.journal");
    EXPECT_FALSE(strange.open());
    // sizeof text counts the closing zero, and the unchanged size shows that a refused file is
    // neither cut nor extended.
    EXPECT_EQ(readWholeFile("other.journal", 100).size(), sizeof text);
}

// A process killed at any instant keeps every record it appended: each is
// one write, which the kernel holds whatever becomes of the process.
TEST(EditJournal, AProcessKilledAtAnyInstantKeepsEveryRecordItAppended) {
    kwtest::ScratchDir scratch;
    // The seed is fixed, so each run draws the same delays, from 2000 to 31999 microseconds,
    // before the kill.
    std::mt19937 random(20270101u);
    for (int round = 0; round < 20; ++round) {
        const std::string path = "kill" + std::to_string(round) + ".journal";
        int done[2];
        ASSERT_EQ(::pipe(done), 0);
        const pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(done[0]);
            JournalWriter w(path);
            // The child leaves through _exit, so it neither flushes output buffers copied from the
            // parent nor goes on into the remaining tests. Any such exit makes WIFSIGNALED false
            // in the parent and fails the round.
            if (!w.open()) ::_exit(2);
            const uint32_t ready = 0;
            if (::write(done[1], &ready, sizeof ready) != sizeof ready) ::_exit(4);
            for (uint32_t n = 1; n <= 1000000; ++n) {
                // The time equals n, so a lost, repeated or reordered record breaks the sequence
                // checked at the end.
                JournalRecord r = cellRecord(n, "p", uint8_t(n), uint8_t(n >> 8), uint8_t(n >> 16));
                if (!w.append(r)) ::_exit(3);
                w.sync(n, 200);
                // The count goes out only once the record is written.
                if (::write(done[1], &n, sizeof n) != sizeof n) ::_exit(4);
            }
            ::_exit(0);
        }
        ::close(done[1]);
        // Killed only once the journal is open: before that there is nothing to keep.
        uint32_t n = 0;
        // Blocks until the child sends its opening 0. Since the parent has closed its own writing
        // end, a child that failed to open the journal gives end of file here instead of a wait
        // without end.
        ASSERT_EQ(::read(done[0], &n, sizeof n), static_cast<ssize_t>(sizeof n));
        ::usleep(2000 + random() % 30000);
        ::kill(child, SIGKILL);
        // Counts already in the pipe outlive the child, so reading goes on after the kill until
        // end of file.
        uint32_t last = 0;
        while (::read(done[0], &n, sizeof n) == sizeof n) last = n;
        ::close(done[0]);
        int status = 0;
        ::waitpid(child, &status, 0);
        ASSERT_TRUE(WIFSIGNALED(status)) << "round " << round;
        const JournalContents c = readJournalFile(path);
        ASSERT_TRUE(c.header);
        EXPECT_EQ(c.damaged, 0u);
        // The file may hold one record more than reported, because the kill can fall between the
        // append and the write to the pipe. Fewer would mean a reported record was lost.
        ASSERT_GE(c.records.size(), last) << "round " << round;
        for (size_t i = 0; i < c.records.size(); ++i) ASSERT_EQ(c.records[i].timeMs, i + 1);
    }
}

TEST(EditJournal, RecordsThatDoNotFitTheWorldAreKnown) {
    // Each refused case starts again from this accepted record, so only the one change made to it
    // can be the cause.
    JournalRecord ok = cellRecord(1, "a", 1, 0, 3);
    ok.entitiesAfter = {ENTITY_RAIL * 6 + FACE_TOP, ENTITY_WALL_SPRITE * 6 + FACE_POS_X,
                        JOURNAL_NO_ENTITY,          JOURNAL_NO_ENTITY,
                        JOURNAL_NO_ENTITY,          JOURNAL_NO_ENTITY};
    EXPECT_TRUE(journalRecordFits(ok));
    JournalRecord r = ok;
    r.y = 64;
    EXPECT_FALSE(journalRecordFits(r));  // above the grid
    r = ok;
    r.after = 100;
    EXPECT_FALSE(journalRecordFits(r));  // no block of the game
    r = ok;
    r.entitiesAfter[1] = ENTITY_RAIL * 6 + FACE_TOP;
    EXPECT_FALSE(journalRecordFits(r));  // one face twice
    r = ok;
    r.entitiesBefore[0] = 10 * 6;
    EXPECT_FALSE(journalRecordFits(r));  // no such entity type
    r = ok;
    // Slot 2 was empty already; emptying slot 1 as well leaves the glass in slot 3 behind two free
    // slots. Used slots have to be packed from the front.
    r.entitiesAfter[2] = JOURNAL_NO_ENTITY;
    r.entitiesAfter[1] = JOURNAL_NO_ENTITY;
    r.entitiesAfter[3] = ENTITY_GLASS * 6;
    EXPECT_FALSE(journalRecordFits(r));  // a gap before an entity
    JournalRecord mark;
    mark.kind = JournalKind::Save;
    EXPECT_TRUE(journalRecordFits(mark));
}

TEST(EditJournal, ACellSetFromARecordHoldsItsValueAndEntitiesAndAgainChangesNothing) {
    auto t = kwtest::makeTerrain(TERRAIN_FLAT);
    t->setBlock(4, 5, 6, 3);
    t->addEntity(Entity(4, 5, 6, ENTITY_WALL_SPRITE, FACE_NEG_X));
    const JournalEntities before = journalEntitiesAt(*t, 4, 5, 6);
    EXPECT_EQ(before[0], ENTITY_WALL_SPRITE * 6 + FACE_NEG_X);
    EXPECT_EQ(before[1], JOURNAL_NO_ENTITY);

    JournalEntities glass;
    glass.fill(JOURNAL_NO_ENTITY);
    glass[0] = ENTITY_GLASS * 6 + FACE_TOP;
    setJournalCell(*t, 4, 5, 6, BLOCK_ENTITY, glass);
    // Applying the same record twice must leave one glass, so the call replaces the cell's
    // entities and does not add to them.
    setJournalCell(*t, 4, 5, 6, BLOCK_ENTITY, glass);
    EXPECT_EQ(t->getBlock(4, 5, 6), BLOCK_ENTITY);
    ASSERT_EQ(t->entitiesAt(4, 5, 6, ENTITY_ANY).size(), 1u);
    EXPECT_EQ(t->entitiesAt(4, 5, 6, ENTITY_ANY)[0].type, ENTITY_GLASS);
    EXPECT_EQ(journalEntitiesAt(*t, 4, 5, 6), glass);

    // Going back to the earlier state must remove the glass as well as restore the cube and its
    // wall sprite.
    setJournalCell(*t, 4, 5, 6, 3, before);
    EXPECT_EQ(t->getBlock(4, 5, 6), 3);
    EXPECT_EQ(journalEntitiesAt(*t, 4, 5, 6), before);
}

TEST(EditJournal, AFilteredReadKeepsOnlyTheRecordsAskedForAndStillSkipsDamagedOnes) {
    kwtest::ScratchDir dir;
    std::vector<JournalRecord> records = {cellRecord(100, "Ada", 1, 0, 3),  cellRecord(200, "ADA", 2, 0, 3),
                                          cellRecord(300, "Bob", 1, 3, 0),  cellRecord(400, "", 1, 0, 5),
                                          cellRecord(500, "Adam", 1, 0, 6), cellRecord(600, "ada", 1, 6, 0)};
    JournalRecord mark;
    mark.kind = JournalKind::Save;
    // The mark is stored last although its time is 450, so the expected lists show that results
    // keep file order and are not sorted by time.
    mark.timeMs = 450;
    mark.x = 1;
    records.push_back(mark);
    std::vector<uint8_t> bytes = journalBytes(records);
    // The last record's checksum broken, and a torn tail after it.
    bytes[JOURNAL_HEADER_BYTES + 5 * JOURNAL_RECORD_BYTES + 30] ^= 1;
    bytes.push_back(7);
    ASSERT_TRUE(writeFile("j", bytes.data(), bytes.size()));
    // Each record has its own time, so the times alone identify what was returned.
    const auto times = [](const std::vector<JournalRecord>& got) {
        std::vector<uint64_t> out(got.size());
        std::transform(got.begin(), got.end(), out.begin(), [](const JournalRecord& r) { return r.timeMs; });
        return out;
    };
    struct Case {
        const char* what;
        JournalFilter filter;
        std::vector<uint64_t> times;
    };
    JournalFilter ada;
    ada.byPlayer = true;
    ada.player = "aDa";
    JournalFilter adaLate = ada;
    adaLate.sinceMs = 150;
    // The player name stays empty, which selects records without a name, including the save mark.
    JournalFilter server;
    server.byPlayer = true;
    JournalFilter cell;
    cell.byCell = true;
    cell.x = 1;
    cell.y = 10;
    cell.z = 200;
    JournalFilter since;
    since.sinceMs = 300;
    // Time 600 appears in no list because its record is the damaged one, even where its player or
    // cell matches. The since limit includes its own value: 300 is kept.
    const Case cases[] = {
        {"everything", JournalFilter{}, {100, 200, 300, 400, 500, 450}},
        {"one player, any case, not a longer name", ada, {100, 200}},
        {"one player since", adaLate, {200}},
        {"the server's own", server, {400, 450}},
        {"one cell's changes, no save marks", cell, {100, 300, 400, 500}},
        {"since a time", since, {300, 400, 500, 450}},
    };
    for (const Case& c : cases) EXPECT_EQ(times(readJournalFileWhere("j", c.filter)), c.times) << c.what;
    // A file that does not exist reads as no records.
    EXPECT_TRUE(readJournalFileWhere("missing", JournalFilter{}).empty());
}
