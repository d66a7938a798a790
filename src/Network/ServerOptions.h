// The server's command line: --port N, --world N or --source NAME with
// --seed S (or --slot N with them: the saved world of slot N, made new there
// when the slot is empty, as a service started again and again wants),
// --max-players N, --per-address N, --name TEXT, --journal-days N,
// --journal-mb N, --console-fifo PATH, --help; or --command PATH CMD...,
// which only hands a command to a running server. Pure: words in, a command
// or the reason it is refused out. The password never comes from here.
#pragma once

#include <cstdint>
#include <string>

#include "Network/GameServer.h"

namespace kw {

struct ServerCommand {
    ServerOptions options;
    int32_t slot = 0;          // a saved world to host; 0: a new one
    bool makeIfEmpty = false;  // an empty slot gets a new world of source and seed
    int32_t source = 0;
    int32_t seed = 0;
    // The edit journal keeps records this many days and at most this many MiB.
    int32_t journalDays = 14;
    int32_t journalMb = 64;
    // A FIFO the server reads commands from, beside its standard input.
    std::string consoleFifo;
    // --command: the FIFO and the command line to write into it.
    std::string commandFifo;
    std::string commandLine;
    bool help = false;
};

// False with `error` set when a word is unknown or a value is out of range.
bool parseServerCommand(int argc, const char* const* argv, ServerCommand& out, std::string& error);
const char* serverUsage();

}  // namespace kw
