/*
 * Turns journal records into fixed 48-byte images and back, and keeps the file they are appended
 * to. Encoding and decoding share one set of offsets, and both the whole-file reader and the
 * filtered reader rely on the decoder to reject damage. The writer must be opened before append or
 * sync does anything; open leaves the file ending on a record boundary, which lets readers step
 * through it by size alone. After a save, boundJournal picks records to keep by age and size, and
 * rewrite replaces the file with the records it is given.
 */
#include "World/EditJournal.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>
#include <zlib.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <utility>

#include "Core/Files.h"

namespace kw {

namespace {

constexpr uint8_t MAGIC[4] = {'K', 'W', 'J', '1'};
// Offsets inside a record.
constexpr size_t AT_TIME = 0, AT_PLAYER = 8, AT_KIND = 24, AT_CELL = 25, AT_VALUES = 28, AT_BEFORE = 30, AT_AFTER = 36,
                 AT_CRC = 44;
static_assert(AT_CRC + 4 == JOURNAL_RECORD_BYTES, "the checksum ends the record");
// More than a journal of this size is not read.
constexpr size_t MAX_JOURNAL_FILE_BYTES = size_t(1) << 31;

uint32_t crcOf(const uint8_t* bytes, size_t length) {
    return static_cast<uint32_t>(::crc32(0L, bytes, static_cast<uInt>(length)));
}

// Lowest byte first, whatever the machine's own order: the record size 48 in two bytes becomes
// 0x30, 0x00.
void putLe(uint8_t* out, uint64_t v, int bytes) {
    for (int i = 0; i < bytes; ++i) out[i] = static_cast<uint8_t>(v >> (8 * i));
}
uint64_t getLe(const uint8_t* in, int bytes) {
    uint64_t v = 0;
    // Widened before the shift, because an int could not be shifted by the 56 bits the last byte
    // of a time needs.
    for (int i = 0; i < bytes; ++i) v |= uint64_t(in[i]) << (8 * i);
    return v;
}

// Must grow with JournalKind, or records of a new kind are written but counted as damaged when
// read.
bool knownKind(uint8_t k) { return k >= 1 && k <= 4; }

}  // namespace

bool JournalRecord::operator==(const JournalRecord& o) const {
    return timeMs == o.timeMs && player == o.player && kind == o.kind && x == o.x && y == o.y && z == o.z &&
           before == o.before && after == o.after && entitiesBefore == o.entitiesBefore &&
           entitiesAfter == o.entitiesAfter;
}

std::array<uint8_t, JOURNAL_HEADER_BYTES> journalHeader() {
    std::array<uint8_t, JOURNAL_HEADER_BYTES> h{};
    std::memcpy(h.data(), MAGIC, 4);
    putLe(h.data() + 4, JOURNAL_RECORD_BYTES, 2);
    return h;
}

std::array<uint8_t, JOURNAL_RECORD_BYTES> encodeJournalRecord(const JournalRecord& r) {
    // Starts all zero, which pads a short name and fixes bytes 42 and 43, which no field uses but
    // the checksum covers.
    std::array<uint8_t, JOURNAL_RECORD_BYTES> out{};
    uint8_t* b = out.data();
    putLe(b + AT_TIME, r.timeMs, 8);
    const size_t n = std::min(r.player.size(), JOURNAL_PLAYER_CHARS);
    // Zero-padded, not zero-ended: a name of 16 characters fills its field.
    std::copy(r.player.begin(), r.player.begin() + static_cast<std::ptrdiff_t>(n), b + AT_PLAYER);
    b[AT_KIND] = static_cast<uint8_t>(r.kind);
    b[AT_CELL] = r.x;
    b[AT_CELL + 1] = r.y;
    b[AT_CELL + 2] = r.z;
    b[AT_VALUES] = r.before;
    b[AT_VALUES + 1] = r.after;
    std::memcpy(b + AT_BEFORE, r.entitiesBefore.data(), JOURNAL_CELL_ENTITIES);
    std::memcpy(b + AT_AFTER, r.entitiesAfter.data(), JOURNAL_CELL_ENTITIES);
    // Comes last, since it covers the 44 bytes filled in above.
    putLe(b + AT_CRC, crcOf(b, AT_CRC), 4);
    return out;
}

// Needs JOURNAL_RECORD_BYTES readable bytes at b. The checksum and kind are tested before any
// field is used, so the cast to JournalKind below only meets known values.
std::optional<JournalRecord> decodeJournalRecord(const uint8_t* b) {
    if (getLe(b + AT_CRC, 4) != crcOf(b, AT_CRC) || !knownKind(b[AT_KIND])) return std::nullopt;
    JournalRecord r;
    r.timeMs = getLe(b + AT_TIME, 8);
    // The name runs to its first zero byte; every byte after it is zero too.
    size_t n = 0;
    while (n < JOURNAL_PLAYER_CHARS && b[AT_PLAYER + n] != 0) ++n;
    // A name with a gap, such as "AB", a zero, then "C", is refused rather than silently shortened
    // to "AB".
    for (size_t i = n; i < JOURNAL_PLAYER_CHARS; ++i)
        if (b[AT_PLAYER + i] != 0) return std::nullopt;
    r.player.assign(reinterpret_cast<const char*>(b + AT_PLAYER), n);
    r.kind = static_cast<JournalKind>(b[AT_KIND]);
    r.x = b[AT_CELL];
    r.y = b[AT_CELL + 1];
    r.z = b[AT_CELL + 2];
    r.before = b[AT_VALUES];
    r.after = b[AT_VALUES + 1];
    std::memcpy(r.entitiesBefore.data(), b + AT_BEFORE, JOURNAL_CELL_ENTITIES);
    std::memcpy(r.entitiesAfter.data(), b + AT_AFTER, JOURNAL_CELL_ENTITIES);
    return r;
}

JournalContents readJournal(const uint8_t* bytes, size_t length) {
    JournalContents c;
    const auto header = journalHeader();
    if (length < JOURNAL_HEADER_BYTES || std::memcmp(bytes, header.data(), JOURNAL_HEADER_BYTES) != 0) return c;
    c.header = true;
    size_t at = JOURNAL_HEADER_BYTES;
    // A file of 122 bytes holds the header, two records and 10 trailing bytes.
    for (; at + JOURNAL_RECORD_BYTES <= length; at += JOURNAL_RECORD_BYTES) {
        if (auto r = decodeJournalRecord(bytes + at)) {
            c.records.push_back(std::move(*r));
        } else {
            // The step is fixed, so one bad record does not disturb the position of those after
            // it.
            ++c.damaged;
        }
    }
    c.trailingBytes = length - at;
    return c;
}

JournalContents readJournalFile(const std::string& path) {
    const std::vector<unsigned char> bytes = readWholeFile(path.c_str(), MAX_JOURNAL_FILE_BYTES);
    return readJournal(bytes.data(), bytes.size());
}

namespace {

// Folds ASCII letters only; other bytes of a name must match exactly.
char lowered(uint8_t c) { return static_cast<char>(c >= 'A' && c <= 'Z' ? c - 'A' + 'a' : c); }

// Before the checksum: whether the record's bytes are what the filter asks for.
bool wanted(const uint8_t* b, const JournalFilter& f) {
    if (getLe(b + AT_TIME, 8) < f.sinceMs) return false;
    // Cart and Animal records carry a cell too, but a search by cell passes them over.
    if (f.byCell && (b[AT_KIND] != static_cast<uint8_t>(JournalKind::Cell) || b[AT_CELL] != f.x ||
                     b[AT_CELL + 1] != f.y || b[AT_CELL + 2] != f.z))
        return false;
    if (f.byPlayer) {
        // Cut as the encoder cuts it, so a longer name still finds its records. All 16 bytes are
        // compared, with zeros past the end: "Ann" does not match "Anna", and an empty name
        // matches only an all-zero field.
        const size_t n = std::min(f.player.size(), JOURNAL_PLAYER_CHARS);
        for (size_t i = 0; i < JOURNAL_PLAYER_CHARS; ++i) {
            const uint8_t want = i < n ? static_cast<uint8_t>(f.player[i]) : 0;
            if (lowered(b[AT_PLAYER + i]) != lowered(want)) return false;
        }
    }
    return true;
}

}  // namespace

std::vector<JournalRecord> readJournalFileWhere(const std::string& path, const JournalFilter& filter) {
    std::vector<JournalRecord> out;
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    // A file that cannot be opened gives the same empty result as one with no matches.
    if (fd < 0) return out;
    // In pieces of whole records through one buffer: a journal at its
    // bound is never held whole.
    std::vector<uint8_t> piece(JOURNAL_RECORD_BYTES * 16384);
    const auto header = journalHeader();
    std::array<uint8_t, JOURNAL_HEADER_BYTES> head{};
    bool ok = ::read(fd, head.data(), head.size()) == static_cast<ssize_t>(head.size()) && head == header;
    size_t held = 0;
    while (ok) {
        // A read may end inside a record, so new bytes go behind the ones held over. Fewer than 48
        // are ever held over, so there is always room and a result of 0 means the end of the file.
        const ssize_t n = ::read(fd, piece.data() + held, piece.size() - held);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        held += static_cast<size_t>(n);
        // With 100 bytes held, 96 are processed and the last 4 move to the front to await the rest
        // of their record.
        const size_t whole = held - held % JOURNAL_RECORD_BYTES;
        for (size_t at = 0; at < whole; at += JOURNAL_RECORD_BYTES) {
            if (!wanted(piece.data() + at, filter)) continue;
            // Records that pass the filter still face the checksum; damaged ones are dropped
            // without being counted.
            if (auto r = decodeJournalRecord(piece.data() + at)) out.push_back(std::move(*r));
        }
        std::memmove(piece.data(), piece.data() + whole, held - whole);
        held -= whole;
    }
    ::close(fd);
    return out;
}

// Returns an index: 0 when there is no save mark, records.size() when the mark is the last record
// and nothing needs replaying.
size_t replayStart(const std::vector<JournalRecord>& records) {
    for (size_t i = records.size(); i > 0; --i)
        if (records[i - 1].kind == JournalKind::Save) return i;
    return 0;
}

std::vector<JournalRecord> boundJournal(const std::vector<JournalRecord>& records, uint64_t nowMs, uint64_t maxAgeMs,
                                        size_t maxBytes) {
    // The comparison keeps the unsigned subtraction from wrapping when not even the header fits.
    // With maxBytes 160 there is room for (160 - 16) / 48 = 3 records.
    const size_t room = maxBytes > JOURNAL_HEADER_BYTES ? (maxBytes - JOURNAL_HEADER_BYTES) / JOURNAL_RECORD_BYTES : 0;
    // Size sets the earliest start and age can only move it later. The age loop stops at the first
    // record young enough, so it relies on the records being in time order.
    size_t first = records.size() > room ? records.size() - room : 0;
    while (first < records.size() && records[first].timeMs + maxAgeMs < nowMs) ++first;
    return std::vector<JournalRecord>(records.begin() + static_cast<std::ptrdiff_t>(first), records.end());
}

JournalWriter::~JournalWriter() { close(); }

bool JournalWriter::open() {
    close();
    // Without O_TRUNC the existing records survive, and O_NOFOLLOW makes the open fail if the path
    // is a symbolic link.
    const int f = ::open(path.c_str(), O_RDWR | O_CREAT | O_CLOEXEC | O_NOFOLLOW, 0644);
    if (f < 0) return false;
    struct stat st {};
    if (::fstat(f, &st) != 0) {
        ::close(f);
        return false;
    }
    const auto size = static_cast<size_t>(st.st_size);
    bool ok = true;
    if (size < JOURNAL_HEADER_BYTES) {
        // Empty, or torn while its header was written: nothing in it counts yet.
        const auto header = journalHeader();
        ok = ::ftruncate(f, 0) == 0 && writeAll(f, header.data(), header.size()) && ::fdatasync(f) == 0;
    } else {
        std::array<uint8_t, JOURNAL_HEADER_BYTES> head{};
        // pread leaves the file offset alone. A foreign header clears ok, which also keeps the
        // truncation below from touching a file that is no journal.
        ok = ::pread(f, head.data(), head.size(), 0) == static_cast<ssize_t>(head.size()) && head == journalHeader();
        // A torn last record would shift every record after it: cut it off.
        const size_t whole = size - (size - JOURNAL_HEADER_BYTES) % JOURNAL_RECORD_BYTES;
        ok = ok && (whole == size || ::ftruncate(f, static_cast<off_t>(whole)) == 0);
    }
    // The descriptor is not in append mode, so the offset must be moved to the end or the first
    // append would overwrite the header.
    ok = ok && ::lseek(f, 0, SEEK_END) >= 0;
    if (!ok) {
        ::close(f);
        return false;
    }
    // Set only after every step succeeded, so isOpen also means the header was right and the end
    // is aligned.
    fd = f;
    unsynced = false;
    return true;
}

bool JournalWriter::append(const JournalRecord& record) {
    if (fd < 0) return false;
    const auto bytes = encodeJournalRecord(record);
    if (!writeAll(fd, bytes.data(), bytes.size())) return false;
    unsynced = true;
    return true;
}

bool JournalWriter::sync(uint64_t nowMs, uint64_t syncEveryMs, bool force) {
    if (fd < 0) return false;
    // With syncEveryMs 1000 and the last request at 5000, a call at 5900 waits and one at 6000
    // asks. If the clock was set back, the unsigned difference wraps to a huge value and the sync
    // is asked for at once.
    if (unsynced && (force || nowMs - lastSync >= syncEveryMs)) {
        lastSync = nowMs;
        ++syncs;
        unsynced = false;
        syncer.request(fd);
    }
    // The request runs on another thread, so its failure may only show in a later call.
    return !syncer.takeFailure();
}

bool JournalWriter::rewrite(const std::vector<JournalRecord>& records) {
    std::vector<uint8_t> bytes;
    bytes.reserve(JOURNAL_HEADER_BYTES + records.size() * JOURNAL_RECORD_BYTES);
    const auto header = journalHeader();
    bytes.insert(bytes.end(), header.begin(), header.end());
    for (const JournalRecord& r : records) {
        const auto b = encodeJournalRecord(r);
        bytes.insert(bytes.end(), b.begin(), b.end());
    }
    // Closed before the file is replaced, so that the open below takes a descriptor of whatever
    // then stands at the path.
    close();
    // The result is kept and tested after open(), since testing it first would skip the reopening
    // when the write failed.
    const bool written = writeFile(path.c_str(), bytes.data(), bytes.size());
    // Appending goes on either way: into the new file, or the old one kept whole.
    return open() && written;
}

void JournalWriter::close() {
    if (fd < 0) return;
    // The syncer was handed this descriptor, so it is drained before the number is closed and can
    // be reused. Records appended since the last request are then synced directly.
    syncer.drain();
    if (unsynced) ::fdatasync(fd);
    ::close(fd);
    fd = -1;
}

}  // namespace kw
