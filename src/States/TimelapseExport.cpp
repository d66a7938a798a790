#include "States/TimelapseExport.h"

#include <sys/stat.h>

#include <algorithm>
#include <cerrno>
#include <cstdio>
#include <cstring>

#include "Core/Files.h"
#include "Framework/AppGlobals.h"
#include "Framework/Screenshot.h"
#include "States/TimelapseView.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

// A frame drawn again while changed sections wait for later frames, so
// that each written frame shows every change applied to it.
constexpr int32_t MAX_SETTLING_DRAWS = 256;

}  // namespace

TimelapseExport::TimelapseExport(const TimelapseExportOptions& options_, float fov_, int* status_)
    : options(options_), fov(fov_), status(status_) {
    if (::mkdir(options.outDir.c_str(), 0755) != 0 && errno != EEXIST) {
        std::printf("Cannot make %s: %s\n", options.outDir.c_str(), std::strerror(errno));
        end(1);
    }
}

TimelapseExport::~TimelapseExport() = default;

void TimelapseExport::end(int exitStatus) {
    if (status) *status = exitStatus;
    quitRequested = true;
}

void TimelapseExport::tick(uint32_t) {
    if (quitRequested) return;
    const double frameMs = 1000.0 / options.fps;
    if (!view) {
        // Made in the loop, where the texture maps are loaded, as the game's scenes are.
        // The farthest view, every chunk built at once: the first frame is whole.
        view = std::make_unique<TimelapseView>(worldFileName(options.slot), ViewSettings{4, true}, fov);
        speed = speedForLength(view->getClock(), std::max(1.0, (options.frames() - 1) * frameMs));
    }
    if (frame > 0) view->advance(frameMs, speed);
    if (frame == options.frames() - 1) view->finish();
    view->circle(static_cast<uint32_t>(frame * frameMs));
    const std::string line = timelapseLineAt(view->getClock().shownTimeMs(), view->lastPlayer(), 0, false);
    view->draw(line);
    for (int32_t i = 0; i < MAX_SETTLING_DRAWS && view->sectionsPending(); ++i) view->draw(line);
    const std::vector<unsigned char> png = encodePng(readBackBuffer(scrW, scrH), scrW, scrH, true);
    const std::string name = timelapseFrameName(options.outDir, frame);
    if (png.empty() || !writeFile(name.c_str(), png.data(), png.size())) {
        std::printf("\nCannot write %s: %s\n", name.c_str(), std::strerror(errno));
        std::fflush(stdout);
        return end(1);
    }
    ++frame;
    std::printf("\rFrame %d of %d", frame, options.frames());
    if (frame == options.frames()) {
        std::printf("\nMake a video of the frames with:\n%s\n", ffmpegCommand(options.outDir, options.fps).c_str());
        end(0);
    }
    std::fflush(stdout);
}

}  // namespace kw
