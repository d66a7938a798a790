#include "States/FirstState.h"

#include "States/SplashState.h"

namespace kw {

State* createFirstState(StateManager* manager) { return new SplashState(manager); }

}  // namespace kw
