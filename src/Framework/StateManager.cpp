#include "Framework/StateManager.h"

#include "Framework/GLState.h"

namespace kw {

StateManager::StateManager() { initGLState(); }

StateManager::~StateManager() { currentState.reset(); }

void StateManager::setState(State* state) {
    currentState.reset();
    currentState.reset(state);
}

}  // namespace kw
