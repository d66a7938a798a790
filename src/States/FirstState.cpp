/*
 * Builds the splash screen as the program's opening state.
 */
#include "States/FirstState.h"

#include "States/SplashState.h"

namespace kw {

std::unique_ptr<State> createFirstState(StateManager* manager) { return std::make_unique<SplashState>(manager); }

}  // namespace kw
