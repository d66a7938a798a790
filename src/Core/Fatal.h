// Fatal start-up and loading errors: one line "Error: <message>" on
// standard output, then exit status 1. The exit handlers (SDL_Quit) run.
#pragma once

namespace kw {

[[noreturn]] void fatalError(const char* message);

}  // namespace kw
