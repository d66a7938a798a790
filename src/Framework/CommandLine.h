// The command-line words: "scrW" N, "scrH" N, "ip" TEXT, "name" TEXT,
// "fullscreen", and "--help" and "--version", which print and end the
// program before any window opens.
#pragma once

#include <string>

namespace kw {

enum class InfoRequest { None, Help, Version };

// The first of "--help" and "--version" among the words, else None.
InfoRequest infoRequest(int argc, const char* const* argv);

// Writes "127.0.0.1" into ip, then examines every word after the program
// name, also one that just served as a value. A value keyword that is the
// last word is ignored; unknown words are ignored. A size that is not a
// positive number keeps the default; a longer ip word is truncated. A name
// that is not 1-16 letters, digits, '_' or '-' is refused with a line on
// standard output, and playerName stays what it was. Returns the short line
// the main menu shows for a refused name, empty when none was refused.
std::string parseCommandLine(int argc, const char* const* argv);

}  // namespace kw
