// The state the program starts in.
#pragma once

#include <memory>

namespace kw {

class State;
class StateManager;

std::unique_ptr<State> createFirstState(StateManager* manager);

}  // namespace kw
