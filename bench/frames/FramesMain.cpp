// kwframes: frames per second of the real game in three scripted scenes,
// through the game's own start-up (window, GL, audio, texture map). The
// worlds the scenes save when they end go to a scratch directory.
#include <GL/gl.h>
#include <unistd.h>

#include <cstdio>
#include <filesystem>
#include <string>

#include "Core/Files.h"
#include "FrameDriver.h"
#include "FrameFloor.h"
#include "FrameOptions.h"
#include "FrameScenes.h"
#include "FrameStats.h"
#include "Framework/AppGlobals.h"
#include "Framework/CommandLine.h"
#include "Framework/GLState.h"
#include "Framework/Platform.h"
#include "Framework/StateManager.h"
#include "Framework/Texture.h"

namespace {

// Needs the window's GL context to be current, so it must run while main's platform is alive.
void printScenes(const kw::FrameOptions& options, const kw::SceneFrames* scenes, int count) {
    std::printf(
        "kwframes: %s world, seed %d, view distance %d, face culling %s, occlusion %s, fog skip %s, joined faces %s, "
        "%dx%d%s\n",
        kw::terrainSourceName(options.source), options.seed, options.viewDistance, options.faceCulling ? "on" : "off",
        options.occlusion ? "on" : "off", options.nearFogSkip ? "on" : "off", options.joinFaces ? "on" : "off",
        kw::scrW, kw::scrH, options.quick ? ", quick" : "");
    // The framebuffer the window got: its depth, stencil and alpha bits.
    GLint depth = 0, stencil = 0, alpha = 0;
    // A query that GL refuses leaves its variable untouched, so the report then shows 0.
    glGetIntegerv(GL_DEPTH_BITS, &depth);
    glGetIntegerv(GL_STENCIL_BITS, &stencil);
    glGetIntegerv(GL_ALPHA_BITS, &alpha);
    std::printf("framebuffer: depth %d, stencil %d, alpha %d bits\n", depth, stencil, alpha);
    std::printf("%s", kw::tableHeader().c_str());
    for (int i = 0; i < count; ++i) std::printf("%s\n", kw::tableRow(scenes[i]).c_str());
    for (int i = 0; i < count; ++i)
        if (!scenes[i].note.empty()) std::printf("  %s: %s\n", scenes[i].name.c_str(), scenes[i].note.c_str());
    // The frames' medians against the floor's, from this one run.
    const kw::SceneFrames* floor = nullptr;
    // Only a scene named exactly "floor" is the base; each scene with another name gets a ratio
    // line. A median of 6 ms over a floor of 2 ms prints 3.00.
    for (int i = 0; i < count; ++i)
        if (scenes[i].name == "floor") floor = &scenes[i];
    // Stays 0 when no floor was measured, which also keeps the division below from running.
    const double floorMs = floor ? kw::summarize(*floor).medianMs : 0.0;
    if (floorMs > 0.0)
        for (int i = 0; i < count; ++i)
            if (scenes[i].name != "floor")
                std::printf("  %s / floor: %.2f\n", scenes[i].name.c_str(),
                            kw::summarize(scenes[i]).medianMs / floorMs);
}

}  // namespace

// Exit status 2 means the run could not be set up, 1 that something failed after the scenes ran.
int main(int argc, char** argv) {
    kw::FrameOptions options;
    // Set before parsing, so that --game-dir can replace it.
    options.gameDir = KW_GAME_DIR;
    std::string error;
    if (!kw::parseFrameOptions(argc, argv, options, error)) {
        std::fprintf(stderr, "kwframes: %s\n%s", error.c_str(), kw::frameUsage());
        return 2;
    }
    // The run changes directory twice; the trace goes where the caller meant.
    if (!options.tracePath.empty()) options.tracePath = std::filesystem::absolute(options.tracePath).string();
    if (chdir(options.gameDir.c_str()) != 0) {
        std::fprintf(stderr, "kwframes: no game directory %s\n", options.gameDir.c_str());
        return 2;
    }
    // The game's own parser reads the same words again; scrW and scrH, which parseFrameOptions
    // skipped, are meant for it.
    kw::parseCommandLine(argc, argv);

    // Comes before any GL call and, as a local of main, outlives the texture map and the manager
    // released at the end.
    kw::SdlPlatform platform;
    kw::initGLState();
    kw::StateManager* manager = kw::StateManager::getInstance();
    kw::GameSettings& settings = manager->getSettings();
    settings.viewDistance = options.viewDistance;
    settings.sound = 1;
    // Done while the working directory is still the game's, before the move to the scratch
    // directory.
    kw::selectTexmap(settings.texturePack);

    // A writable array because mkdtemp replaces the X's in place. The path is absolute, so it
    // still names the directory after later changes of directory.
    char scratch[] = "/tmp/kwframesXXXXXX";
    if (!mkdtemp(scratch) || chdir(scratch) != 0) {
        std::fprintf(stderr, "kwframes: no scratch directory\n");
        return 2;
    }
    // Five is the most one run fills: two floors and the three scenes of "all". Another scene
    // added to "all" needs a larger array.
    kw::SceneFrames scenes[5];
    int count = 0;
    {
        if (options.floor) {
            const double seconds = options.quick ? 1.0 : 5.0;
            // Both floors are measured before the driver exists, so no scene of its making is
            // alive beside them.
            scenes[count++] = kw::runFloor(seconds, false);
            scenes[count++] = kw::runFloor(seconds, true);
        }
        // Lives only in this block, so it is destroyed before the report, the removal of the
        // scratch directory and the deletion of the manager it was given.
        kw::FrameDriver driver(platform, *manager, options);
        const kw::SceneLengths lengths = kw::sceneLengths(options.quick);
        const bool all = options.scene == "all";
        if (all || options.scene == "standing") scenes[count++] = kw::runStanding(driver, lengths);
        if (all || options.scene == "flight") scenes[count++] = kw::runFlight(driver, lengths);
        if (all || options.scene == "dusk") scenes[count++] = kw::runDusk(driver, lengths);
        // Not part of "all"; it runs only when named.
        if (options.scene == "timelapse") scenes[count++] = kw::runTimelapse(driver, lengths);
    }
    // Printed after the last scene, so that console output does not fall into the measured frames.
    printScenes(options, scenes, count);
    int status = 0;
    // A failed write changes only the exit status: the table is already printed and the cleanup
    // still runs.
    if (!options.tracePath.empty()) {
        std::string trace;
        for (int i = 0; i < count; ++i) trace += kw::traceLines(scenes[i]);
        if (!kw::writeFile(options.tracePath.c_str(), trace.data(), trace.size())) {
            std::fprintf(stderr, "kwframes: could not write %s\n", options.tracePath.c_str());
            status = 1;
        }
    }
    // Pushes the report out before the teardown, as stdout may be buffered when it goes to a file
    // or pipe.
    std::fflush(stdout);

    if (chdir(options.gameDir.c_str()) != 0) return 1;
    std::error_code ignored;
    // With an error_code the call reports failure instead of throwing, so a leftover directory
    // does not alter the status.
    std::filesystem::remove_all(scratch, ignored);
    // Released here, while the platform still exists, rather than with the globals after main.
    kw::texmap.reset();
    delete manager;
    return status;
}
