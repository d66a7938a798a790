/*
 * Reports an error and ends the program, flushing the message before exit handlers run.
 */
#include "Core/Fatal.h"

#include <cstdio>
#include <cstdlib>

namespace kw {

void fatalError(const char* message) {
    std::printf("Error: %s\n", message);
    std::fflush(stdout);
    std::exit(1);
}

}  // namespace kw
