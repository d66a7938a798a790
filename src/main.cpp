// Entry point: command line, platform start-up, the state manager with the
// first state, the main loop, and the orderly end.
#include "Framework/CommandLine.h"
#include "Framework/GLState.h"
#include "Framework/Platform.h"
#include "Framework/StateManager.h"
#include "States/FirstState.h"

int main(int argc, char** argv) {
    kw::parseCommandLine(argc, argv);
    kw::SdlPlatform lsdl;
    kw::initGLState();
    kw::StateManager* manager = kw::StateManager::getInstance();
    manager->setState(kw::createFirstState(manager));
    lsdl.run(manager->getSettings().texturePack);
    delete manager;
    return 0;
}
