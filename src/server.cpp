// kwaderholm-server: hosts one world for players over the network, with no
// window, no GL and no audio, in the working directory that holds its worlds
// and its lists. Commands come one a line on standard input and, with
// --console-fifo, from a FIFO; their answers go to standard output.
#include <signal.h>
#include <unistd.h>

#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <memory>
#include <string>
#include <vector>

#include "Core/LineInput.h"
#include "Network/GameServer.h"
#include "Network/ServerCommands.h"
#include "Network/ServerOptions.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"

namespace {

volatile sig_atomic_t stopRequested = 0;

void requestStop(int) { stopRequested = 1; }

uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

uint64_t wallClockMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// Every line goes out at once with the local time and its event word, so
// that a log read while the server runs is complete.
void logLine(const std::string& text) {
    std::printf("%s %s\n", kw::isoLocalTime(wallClockMs()).c_str(), text.c_str());
    std::fflush(stdout);
}

// A command's answer, a line each, on standard output between the log's lines.
void answer(const std::vector<std::string>& lines) {
    for (const std::string& line : lines) std::printf("%s\n", line.c_str());
    std::fflush(stdout);
}

}  // namespace

int main(int argc, char** argv) {
    kw::ServerCommand command;
    std::string error;
    if (!kw::parseServerCommand(argc, argv, command, error)) {
        std::fprintf(stderr, "kwaderholm-server: %s\n%s", error.c_str(), kw::serverUsage());
        return 2;
    }
    if (command.help) {
        std::printf("%s", kw::serverUsage());
        return 0;
    }
    if (!command.commandFifo.empty()) {
        if (!kw::sendLineToFifo(command.commandFifo, command.commandLine, error)) {
            std::fprintf(stderr, "kwaderholm-server: %s\n", error.c_str());
            return 1;
        }
        return 0;
    }
    if (const char* password = std::getenv("KWADERHOLM_PASSWORD")) command.options.password = password;
    // A longer one no game can send: nobody could join.
    if (command.options.password.size() > kw::MAX_PASSWORD_CHARS) {
        std::fprintf(stderr, "kwaderholm-server: KWADERHOLM_PASSWORD is longer than %zu characters\n",
                     kw::MAX_PASSWORD_CHARS);
        return 2;
    }

    std::unique_ptr<kw::WorldSimulation> made;
    kw::WorldOptions rules{true, true};
    // Every accepted change is in the journal beside the slot within a
    // write, on the disk within a second; a restart replays it.
    rules.journal = true;
    rules.journalLimits.maxAgeMs = uint64_t(command.journalDays) * 24 * 60 * 60 * 1000;
    rules.journalLimits.maxBytes = size_t(command.journalMb) * 1024 * 1024;
    rules.wallClockMs = wallClockMs;
    rules.report = [](const std::string& line) { logLine("replay " + line); };
    const bool load = command.slot > 0 && kw::slotExists(command.slot);
    if (command.slot > 0 && !load && !command.makeIfEmpty) {
        std::fprintf(stderr, "kwaderholm-server: no world in slot %d (%s)\n", command.slot,
                     kw::worldFileName(command.slot).c_str());
        return 2;
    }
    const auto makeWorld = [&](kw::IWorldEvents* events) {
        if (load) return std::make_unique<kw::WorldSimulation>(kw::worldFileName(command.slot), rules, nowMs(), events);
        auto world = std::make_unique<kw::WorldSimulation>(command.source, command.seed,
                                                           command.slot > 0 ? command.slot : kw::firstFreeSlot(), rules,
                                                           nowMs(), events);
        world->spawnHerd(
            kw::Vec3(kw::TERRAIN_SIZE_X / 2.0f, static_cast<float>(kw::TERRAIN_SIZE_Y), kw::TERRAIN_SIZE_Z / 2.0f));
        // Written at once, so that a server killed before its first autosave
        // can be started again on its slot.
        world->getKeeper().markChanged();
        return world;
    };
    // The lists live beside the worlds.
    command.options.listsDirectory = ".";
    kw::GameServer server(command.options, makeWorld, nowMs(), logLine);
    if (!server.listen()) return 1;
    std::unique_ptr<kw::FifoLines> fifo;
    if (!command.consoleFifo.empty()) {
        fifo = std::make_unique<kw::FifoLines>(command.consoleFifo);
        if (!fifo->open(error)) {
            logLine("start " + error);
            return 2;
        }
    }
    kw::LineReader console(STDIN_FILENO);
    if (load) {
        logLine("replay " + std::to_string(server.world().getReplayedEdits()) + " edits from the journal");
    }
    if (!load) {
        const kw::Vec3 middle(kw::TERRAIN_SIZE_X / 2.0f, 40.0f, kw::TERRAIN_SIZE_Z / 2.0f);
        if (server.world().save(middle, nowMs()) == kw::SaveOutcome::Saved)
            logLine("save new world saved in slot " + std::to_string(server.world().getKeeper().ownedSlot()));
    }

    struct sigaction stop {};
    stop.sa_handler = requestStop;
    sigemptyset(&stop.sa_mask);
    sigaction(SIGINT, &stop, nullptr);
    sigaction(SIGTERM, &stop, nullptr);

    logLine("start Listening on port " + std::to_string(server.boundPort()));
    // Actions are applied as they arrive; the world steps and its changes go
    // out 20 times a second. Commands are read without waiting, between them.
    uint32_t lastTick = nowMs();
    std::vector<std::string> lines;
    while (!stopRequested && !server.stopAsked()) {
        server.receive(nowMs(), 5);
        if (nowMs() - lastTick >= kw::SERVER_TICK_MS) {
            lastTick = nowMs();
            server.update(lastTick);
        }
        lines.clear();
        console.take(lines);
        if (fifo) fifo->take(lines);
        for (const std::string& line : lines) {
            if (line.find_first_not_of(' ') == std::string::npos) continue;
            answer(kw::runConsoleLine(server, line, nowMs()));
        }
    }
    logLine("stop");
    // A world that could not be written leaves the status non-zero.
    return server.shutdown(nowMs()) ? 0 : 1;
}
