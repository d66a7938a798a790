// The state the program starts in.
#pragma once

namespace kw {

class State;
class StateManager;

State* createFirstState(StateManager* manager);

}  // namespace kw
