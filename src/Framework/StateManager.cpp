#include "Framework/StateManager.h"

#include <utility>

#include "Framework/GLState.h"

namespace kw {

StateManager::StateManager() { initGLState(); }

StateManager::~StateManager() { currentState.reset(); }

void StateManager::setState(std::unique_ptr<State> state) {
    // The old state goes while no state is current.
    currentState.reset();
    currentState = std::move(state);
}

}  // namespace kw
