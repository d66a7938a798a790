// Entry point: command line, platform start-up, the state manager with the
// first state, the main loop, and the orderly end.
#include <cstdio>
#include <random>
#include <string>

#include "Core/InterfaceSettings.h"
#include "Core/NameSettings.h"
#include "Framework/AppGlobals.h"

#include "Framework/CommandLine.h"
#include "Framework/GLState.h"
#include "Framework/HelpText.h"
#include "Framework/KeyFile.h"
#include "Framework/Platform.h"
#include "Framework/StateManager.h"
#include "States/StateFactory.h"

int main(int argc, char** argv) {
    switch (kw::infoRequest(argc, argv)) {
        case kw::InfoRequest::Help: std::fputs(kw::helpText().c_str(), stdout); return 0;
        case kw::InfoRequest::Version: std::puts(kw::versionLine().c_str()); return 0;
        case kw::InfoRequest::None: break;
    }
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
