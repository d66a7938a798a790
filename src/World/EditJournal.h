// The edit journal: every change a world accepts after its last whole save,
// one fixed-size record each, appended to a file beside the world's slot
// files. A process killed at any instant has handed every record to the
// kernel already (each append is one write); a power cut loses at most what
// came after the last sync, which the owner asks for about once a second
// and which runs on a thread of its own (JournalSyncer.h).
//
// A record says when, who, which cell, and the cell's value and entities
// before and after. Applying "after" is idempotent, so replaying records a
// save already holds changes nothing. A save mark says where a whole save
// of the world stood; replay starts after the last one.
//
// File: a 16-byte header ("KWJ1", the record size as uint16, ten zero
// bytes), then records of JOURNAL_RECORD_BYTES, little-endian, each ending
// in the CRC-32 of its other bytes. A damaged record is skipped; a tail
// shorter than a record is ignored (and cut off when the file is appended to).
#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "World/JournalSyncer.h"

namespace kw {

constexpr size_t JOURNAL_HEADER_BYTES = 16;
constexpr size_t JOURNAL_RECORD_BYTES = 48;
constexpr size_t JOURNAL_PLAYER_CHARS = 16;
// A cell holds at most one entity per face.
constexpr size_t JOURNAL_CELL_ENTITIES = 6;
// An entity slot that holds none.
constexpr uint8_t JOURNAL_NO_ENTITY = 0xFF;

enum class JournalKind : uint8_t {
    Cell = 1,    // a cell's value and entities changed
    Save = 2,    // the whole world was saved here
    Cart = 3,    // the cart was put at the cell
    Animal = 4,  // an animal was put down at the cell
};

struct JournalRecord {
    uint64_t timeMs = 0;  // wall clock, ms since 1970
    std::string player;   // empty: the server itself (a blast, an undo)
    JournalKind kind = JournalKind::Cell;
    uint8_t x = 0, y = 0, z = 0;
    uint8_t before = 0, after = 0;
    // Each entity of the cell as type * 6 + face, JOURNAL_NO_ENTITY in unused slots.
    std::array<uint8_t, JOURNAL_CELL_ENTITIES> entitiesBefore{}, entitiesAfter{};

    JournalRecord() {
        entitiesBefore.fill(JOURNAL_NO_ENTITY);
        entitiesAfter.fill(JOURNAL_NO_ENTITY);
    }
    bool operator==(const JournalRecord& o) const;
};

std::array<uint8_t, JOURNAL_HEADER_BYTES> journalHeader();
// The player's name is cut to JOURNAL_PLAYER_CHARS.
std::array<uint8_t, JOURNAL_RECORD_BYTES> encodeJournalRecord(const JournalRecord& record);
// Nothing when the checksum, the kind or the name's bytes are wrong.
std::optional<JournalRecord> decodeJournalRecord(const uint8_t* bytes);

struct JournalContents {
    bool header = false;  // false: not a journal (nothing else is read)
    std::vector<JournalRecord> records;
    size_t damaged = 0;        // records skipped for a bad checksum or kind
    size_t trailingBytes = 0;  // a torn last record
};
JournalContents readJournal(const uint8_t* bytes, size_t length);
JournalContents readJournalFile(const std::string& path);

// Which records a reader wants; the others are passed over unchecked,
// so that a search of a large journal costs little more than reading it.
struct JournalFilter {
    uint64_t sinceMs = 0;  // no record older
    bool byPlayer = false;
    std::string player;  // with byPlayer: only this player's ("" the server's), regardless of case
    bool byCell = false;
    uint8_t x = 0, y = 0, z = 0;  // with byCell: only cell records of this cell
};
// The whole records of the file the filter lets through, oldest first.
std::vector<JournalRecord> readJournalFileWhere(const std::string& path, const JournalFilter& filter);

// The records after the last save mark.
size_t replayStart(const std::vector<JournalRecord>& records);

// Keeps the records at most maxAgeMs older than nowMs and, of those, the
// newest that fit in maxBytes of file; drops the oldest first.
std::vector<JournalRecord> boundJournal(const std::vector<JournalRecord>& records, uint64_t nowMs, uint64_t maxAgeMs,
                                        size_t maxBytes);

class JournalWriter {
public:
    explicit JournalWriter(std::string path) : path(std::move(path)) {}
    ~JournalWriter();
    JournalWriter(const JournalWriter&) = delete;
    JournalWriter& operator=(const JournalWriter&) = delete;

    // Opens the file for appending: a missing or empty one gets its header,
    // a torn last record is cut off. False (and nothing appended) when the
    // file cannot be opened or is no journal.
    bool open();
    bool isOpen() const { return fd >= 0; }
    // One write of the record; false when it failed.
    bool append(const JournalRecord& record);
    // Asks for an fdatasync when syncEveryMs have passed since the last
    // one (or force) and returns at once; false when a sync failed since
    // the last call.
    bool sync(uint64_t nowMs, uint64_t syncEveryMs, bool force = false);
    // Replaces the file, crash-safely, by the records given (the kept ones
    // after a save) and opens it again for appending.
    bool rewrite(const std::vector<JournalRecord>& records);
    void close();
    const std::string& filePath() const { return path; }
    // The syncs asked for since the writer was made.
    uint64_t syncCount() const { return syncs; }

private:
    std::string path;
    int fd = -1;
    uint64_t lastSync = 0;
    bool unsynced = false;
    uint64_t syncs = 0;
    JournalSyncer syncer;
};

}  // namespace kw
