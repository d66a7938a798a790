/*
 * Turns the benchmark's command line into a FrameOptions and translates terrain sources between
 * name and number. parseFrameOptions walks the words once from left to right, writes into the
 * caller's struct and stops at the first word it cannot accept, leaving a message in error. Both
 * source lookups read one table, so the names accepted on input are the names the report prints.
 * The quick run's view distance depends on two words, so it is settled only after the walk.
 */
#include "FrameOptions.h"

#include <cstdlib>
#include <cstring>

#include "World/Terrain.h"

namespace kw {

namespace {

struct SourceName {
    const char* name;
    int32_t source;
};

// Serves both directions of the lookup; a source that is not listed here is refused by name and by
// number alike.
constexpr SourceName SOURCE_NAMES[] = {
    // The grid-file world is left out: the scenes run in a scratch directory without one.
    {"empty", TERRAIN_EMPTY},   {"sphere", TERRAIN_SPHERE}, {"pyramid", TERRAIN_PYRAMID},
    {"random", TERRAIN_RANDOM}, {"noise", TERRAIN_NOISE},   {"flat", TERRAIN_FLAT},
};

// The whole text must be a decimal number: "12x" and "" both fail. On failure out keeps its old
// value.
bool parseInt(const char* text, int32_t& out) {
    char* end = nullptr;
    const long v = std::strtol(text, &end, 10);
    if (end == text || *end != '\0' || v < INT32_MIN || v > INT32_MAX) return false;
    out = static_cast<int32_t>(v);
    return true;
}

}  // namespace

int32_t terrainSourceByName(const std::string& name) {
    for (const SourceName& s : SOURCE_NAMES)
        if (name == s.name) return s.source;
    // Not a name, so the text may be a source's number; it counts only if the table holds it,
    // which keeps unlisted sources out.
    int32_t n = -1;
    if (parseInt(name.c_str(), n))
        for (const SourceName& s : SOURCE_NAMES)
            if (n == s.source) return n;
    return -1;
}

const char* terrainSourceName(int32_t source) {
    for (const SourceName& s : SOURCE_NAMES)
        if (source == s.source) return s.name;
    return "?";
}

// Kept in step by hand with the words parseFrameOptions accepts.
const char* frameUsage() {
    return "usage: kwframes [--source noise|flat|sphere|pyramid|random|empty] [--seed N]\n"
           "                [--view-distance 0..4] [--no-face-culling] [--no-occlusion] [--no-fog-skip]\n"
           "                [--no-join-faces]\n"
           "                [--quick] [--game-dir DIR] [--scene all|standing|flight|dusk|timelapse] [--floor]\n"
           "                [--trace FILE]\n"
           "                [scrW N] [scrH N]\n";
}

// Options are written as they are read, so after a false return o may be half changed. A repeated
// option takes its last value.
bool parseFrameOptions(int argc, const char* const* argv, FrameOptions& o, std::string& error) {
    // Looked at after the loop so that word order does not matter: "--view-distance 3 --quick" and
    // the reverse both keep 3, while "--quick" alone gives 1.
    bool viewDistanceGiven = false;
    for (int i = 1; i < argc; ++i) {
        const std::string word = argv[i];
        // Null at the last word; needValue must pass before a branch uses it.
        const char* value = i + 1 < argc ? argv[i + 1] : nullptr;
        auto needValue = [&]() {
            if (value) return true;
            error = word + " needs a value";
            return false;
        };
        if (word == "--no-face-culling") {
            o.faceCulling = false;
        } else if (word == "--no-occlusion") {
            o.occlusion = false;
        } else if (word == "--no-fog-skip") {
            o.nearFogSkip = false;
        } else if (word == "--no-join-faces") {
            o.joinFaces = false;
        } else if (word == "--floor") {
            o.floor = true;
        } else if (word == "--quick") {
            o.quick = true;
        } else if (word == "--source") {
            if (!needValue()) return false;
            o.source = terrainSourceByName(value);
            if (o.source < 0) {
                error = std::string("unknown terrain source ") + value;
                return false;
            }
            // Steps over the value, which would otherwise be read as the next word and refused.
            ++i;
        } else if (word == "--seed") {
            if (!needValue()) return false;
            if (!parseInt(value, o.seed)) {
                error = std::string("bad seed ") + value;
                return false;
            }
            ++i;
        } else if (word == "--view-distance") {
            if (!needValue()) return false;
            if (!parseInt(value, o.viewDistance) || o.viewDistance < 0 || o.viewDistance > 4) {
                error = std::string("view distance must be 0..4, not ") + value;
                return false;
            }
            viewDistanceGiven = true;
            ++i;
        } else if (word == "--scene") {
            if (!needValue()) return false;
            o.scene = value;
            if (o.scene != "all" && o.scene != "standing" && o.scene != "flight" && o.scene != "dusk" &&
                o.scene != "timelapse") {
                error = std::string("unknown scene ") + value;
                return false;
            }
            ++i;
        } else if (word == "--trace") {
            if (!needValue()) return false;
            o.tracePath = value;
            ++i;
        } else if (word == "--game-dir") {
            if (!needValue()) return false;
            o.gameDir = value;
            ++i;
        } else if (word == "scrW" || word == "scrH") {
            ++i;
        } else {
            error = "unknown word " + word;
            return false;
        }
    }
    // A near view keeps the quick run's chunk building and relight short.
    if (o.quick && !viewDistanceGiven) o.viewDistance = 1;
    return true;
}

}  // namespace kw
