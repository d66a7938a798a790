// What one run of the frame benchmark measures, read from its command line:
// the world (terrain source and seed), the view distance, whether chunk
// faces that cannot face the eye are culled and sections hidden behind
// terrain skipped, the game directory holding
// data/, and whether the scenes run at full or reduced length.
#pragma once

#include <cstdint>
#include <string>

#include "World/Terrain.h"

namespace kw {

struct FrameOptions {
    int32_t source = TERRAIN_NOISE;
    int32_t seed = 1;
    int32_t viewDistance = 4;
    bool faceCulling = true;
    // The visibility walk: only the sections it reaches are drawn.
    bool occlusion = true;
    // Chunks wholly nearer than the fog's start are drawn without fog.
    bool nearFogSkip = true;
    // Neighbouring faces that look alike are joined into larger quads.
    bool joinFaces = true;
    // Reduced lengths and a near view, so that a test can run every scene.
    bool quick = false;
    // Which scenes run: "all", or one of "standing", "flight", "dusk".
    std::string scene = "all";
    // The floor (FrameFloor.h), plain and with fog, measured before the
    // scenes: the standing frame's ratio to it is then taken in one run.
    bool floor = false;
    // When set, every measured frame's time is written there, one line each.
    std::string tracePath;
    std::string gameDir;
};

// Words: --source NAME|N, --seed N, --view-distance 0..4, --no-face-culling,
// --no-occlusion, --no-fog-skip, --no-join-faces, --quick, --scene all|standing|flight|dusk, --floor, --trace FILE,
// --game-dir PATH;
// "scrW N" and "scrH N" belong to the game's own command line and are
// skipped here. False with a message on a bad word.
bool parseFrameOptions(int argc, const char* const* argv, FrameOptions& options, std::string& error);

// "noise", "flat", ... or the number; -1 when the name is unknown.
int32_t terrainSourceByName(const std::string& name);
const char* terrainSourceName(int32_t source);

const char* frameUsage();

}  // namespace kw
