// Entry point: command line, platform start-up, the state manager with the
// first state, the main loop, and the orderly end. With --timelapse the
// program records a slot's time-lapse instead of starting the game.
#include <cstdio>
#include <random>
#include <string>

#include "Core/ControlSettings.h"
#include "Core/InterfaceSettings.h"
#include "Core/NameSettings.h"
#include "Core/TimelapseExportOptions.h"
#include "Framework/AppGlobals.h"

#include "Framework/CommandLine.h"
#include "Framework/GLState.h"
#include "Framework/HelpText.h"
#include "Framework/KeyFile.h"
#include "Framework/Platform.h"
#include "Framework/StateManager.h"
#include "States/StateFactory.h"
#include "States/TimelapseExport.h"
#include "World/TimelapseHistory.h"
#include "World/WorldJournal.h"
#include "World/WorldSlots.h"

namespace {

// A recording of a slot's time-lapse; the program's exit status.
int recordTimelapse(const kw::TimelapseRequest& request, int argc, char** argv) {
    if (!request.options) {
        std::printf("%s\nUsage: kwaderholm --timelapse N --out DIR [--seconds S] [--fps F] [scrW W scrH H]\n",
                    request.error.c_str());
        return 2;
    }
    const kw::TimelapseExportOptions& options = *request.options;
    const std::string world = kw::worldFileName(options.slot);
    if (!kw::slotExists(options.slot) || !kw::journalHoldsChanges(kw::journalFileName(world))) {
        std::printf("No time-lapse: %s has no journaled change\n", world.c_str());
        return 1;
    }
    kw::scrW = kw::TIMELAPSE_DEFAULT_WIDTH;
    kw::scrH = kw::TIMELAPSE_DEFAULT_HEIGHT;
    kw::parseCommandLine(argc, argv);
    kw::SdlPlatform lsdl;
    kw::initGLState();
    // Nothing is steered: the pointer stays the desktop's.
    kw::releaseInput();
    kw::StateManager* manager = kw::StateManager::getInstance();
    int status = 1;
    const float fov = kw::cameraAngleForFieldOfView(manager->getSettings().controls.fieldOfView);
    manager->setState(std::make_unique<kw::TimelapseExport>(options, fov, &status));
    lsdl.run(manager->getSettings().texturePack);
    delete manager;
    return status;
}

}  // namespace

int main(int argc, char** argv) {
    switch (kw::infoRequest(argc, argv)) {
        case kw::InfoRequest::Help: std::fputs(kw::helpText().c_str(), stdout); return 0;
        case kw::InfoRequest::Version: std::puts(kw::versionLine().c_str()); return 0;
        case kw::InfoRequest::None: break;
    }
    const kw::TimelapseRequest timelapse = kw::timelapseRequest(argc, argv);
    if (timelapse.asked) return recordTimelapse(timelapse, argc, argv);
    kw::playerName = kw::loadOrDrawPlayerName(std::random_device{}());
    const std::string refused = kw::parseCommandLine(argc, argv);
    kw::SdlPlatform lsdl;
    kw::initGLState();
    kw::StateManager* manager = kw::StateManager::getInstance();
    manager->setStartNotice(refused);
    manager->getKeyBindings() = kw::loadKeyBindings();
    // The title screen already speaks the chosen language.
    kw::loadInterfaceSettings(manager->getSettings().ui);
    kw::language = manager->getSettings().ui.language;
    kw::guiScale = manager->getSettings().ui.guiScale;
    manager->setState(kw::makeFirstState(manager));
    lsdl.run(manager->getSettings().texturePack);
    delete manager;
    return 0;
}
