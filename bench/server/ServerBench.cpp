// kwserverbench: a server and K simulated players on loopback, all real
// ENet hosts, the server on a thread (and a core) of its own. Each player
// flies home over a noise world (seed 1, with its herd and its day, as the
// server hosts one), hovers there in a small circle, sending its pose 20
// times a second, and puts or digs one block a second in a cell of its own.
// The server keeps to the first processor it is given, the players to the
// second (taskset chooses them). For K = 16, 64 and 128 (at most 255) it
// prints the server's tick (one update at 20 a second) as median and p99,
// on the clock and in the server thread's processor time, the latency from
// a put to the last player that shows it, the bytes a second per player
// down and up on the wire, the server thread's processor time a second
// (what arrives between ticks included), and then the join of a noise
// world, new and after a restart from its slot.
// `kwserverbench [seconds] [K ...]` runs the counts given and no join.
// `--journal` keeps the edit journal, as the server program does, and adds
// to each line its bytes per edit and its syncs to the disk per second.
// `--chat` has every player also say one line every 10 s, and adds to each
// line the lines said and heard.
// `kwserverbench undo [RUNS [MB]]` times instead the undo of 10,000 changes
// of one player, journaled, while 64 players are on, after MB MiB of older
// changes in the journal.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/stat.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Network/GameServer.h"
#include "Network/NetClient.h"
#include "Network/ServerCommands.h"
#include "World/EditJournal.h"
#include "World/Terrain.h"
#include "World/WorldJournal.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"

namespace {

using Clock = std::chrono::steady_clock;

uint32_t nowMs() {
    return static_cast<uint32_t>(
        std::chrono::duration_cast<std::chrono::milliseconds>(Clock::now().time_since_epoch()).count());
}

double percentile(std::vector<double> v, double p) {
    if (v.empty()) return 0;
    std::sort(v.begin(), v.end());
    return v[std::min(v.size() - 1, static_cast<size_t>(p * static_cast<double>(v.size())))];
}

uint16_t benchPort(int k) { return static_cast<uint16_t>(41000 + k); }

// With --chat each player says this line every CHAT_EVERY_MS, the players
// spread evenly over that time.
constexpr uint32_t CHAT_EVERY_MS = 10000;
constexpr const char* CHAT_LINE = "anyone seen the cart? it was by the pond";

struct Edit {
    int x, y, z;
    uint8_t value;
    uint32_t at;
};

// A tick's time on the clock, and the processor time the server's thread
// spent in it: the first counts the moments another thread had the core.
struct TickTimes {
    std::mutex lock;
    std::vector<double> wall, cpu;
    std::vector<uint64_t> journalSyncs;  // the journal's syncs so far, at the tick's end
    // All the server thread's processor time so far, what arrives between
    // ticks included: the messages a player sends are handled there.
    std::atomic<double> serverCpuMs{0};
    size_t count() {
        std::lock_guard<std::mutex> hold(lock);
        return wall.size();
    }
};

double threadCpuMs() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return static_cast<double>(t.tv_sec) * 1000.0 + static_cast<double>(t.tv_nsec) / 1e6;
}

// The processors the program was given, in order.
std::vector<int> givenProcessors() {
    static const std::vector<int> given = [] {
        std::vector<int> out;
        cpu_set_t set;
        CPU_ZERO(&set);
        if (sched_getaffinity(0, sizeof set, &set) == 0)
            for (int c = 0; c < CPU_SETSIZE; ++c)
                if (CPU_ISSET(c, &set)) out.push_back(c);
        return out;
    }();
    return given;
}

// The calling thread runs on the n-th processor given (the last when there
// are fewer), as the server and its players would each on machines of their own.
void pinToGiven(size_t n) {
    const std::vector<int> given = givenProcessors();
    if (given.empty()) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(given[std::min(n, given.size() - 1)], &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

kw::WorldOptions benchWorldOptions(bool journal) {
    kw::WorldOptions options{true, true};
    options.journal = journal;
    options.wallClockMs = [] {
        return uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    return options;
}

std::unique_ptr<kw::WorldSimulation> noiseWorld(kw::IWorldEvents* events, bool journal) {
    // No autosave during the run: the world is made for slot 64 and saved
    // only at the end, or at the start when it keeps a journal.
    auto world =
        std::make_unique<kw::WorldSimulation>(kw::TERRAIN_NOISE, 1, 64, benchWorldOptions(journal), nowMs(), events);
    world->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
    return world;
}

uint64_t fileBytes(const std::string& path) {
    struct stat s {};
    return stat(path.c_str(), &s) == 0 ? static_cast<uint64_t>(s.st_size) : 0;
}

// Every player comes from this machine: the limits per address are lifted.
kw::ServerOptions benchOptions(uint16_t port) {
    kw::ServerOptions options;
    options.port = port;
    options.maxPlayers = 255;
    options.connectionsPerAddress = 1000;
    options.newConnectionsPerMinute = 1000;
    return options;
}

void runServer(kw::GameServer& server, std::atomic<bool>& stop, TickTimes& ticks) {
    // As the server program runs: what arrives is handled at once, and a
    // tick (the world stepped, the changes sent) comes 20 times a second.
    pinToGiven(0);
    uint32_t lastTick = nowMs();
    while (!stop) {
        server.receive(nowMs(), 2);
        ticks.serverCpuMs = threadCpuMs();
        if (nowMs() - lastTick >= kw::SERVER_TICK_MS) {
            lastTick = nowMs();
            const auto t0 = Clock::now();
            const double cpu0 = threadCpuMs();
            server.update(lastTick);
            const double cpu = threadCpuMs() - cpu0;
            const double wall = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
            std::lock_guard<std::mutex> hold(ticks.lock);
            ticks.wall.push_back(wall);
            ticks.cpu.push_back(cpu);
            ticks.journalSyncs.push_back(server.world().getJournalSyncs());
        }
    }
}

constexpr int JOINING_AT_ONCE = 4;

// Joins k players a few at a time, as they would from machines of their
// own: here one thread makes every player's world, and while it makes one
// the others go unanswered, so a crowd joining at once would time out.
// False when some did not get in.
bool joinPlayers(std::vector<std::unique_ptr<kw::NetClient>>& clients, int k, uint16_t port) {
    const uint32_t joinStart = nowMs();
    while (nowMs() - joinStart < 60000) {
        int joining = 0;
        bool all = static_cast<int>(clients.size()) == k;
        for (auto& c : clients) {
            c->service(nowMs(), 0);
            const bool playing = c->phase() == kw::ClientPhase::Playing;
            joining += (!playing && c->phase() != kw::ClientPhase::Ended) ? 1 : 0;
            all = all && playing;
        }
        if (all) return true;
        if (joining < JOINING_AT_ONCE && static_cast<int>(clients.size()) < k) {
            clients.push_back(std::make_unique<kw::NetClient>(nullptr));
            clients.back()->connect("127.0.0.1", port, "P" + std::to_string(clients.size() - 1), "", nowMs());
        }
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return false;
}

void players(int k, uint32_t seconds, bool journal, bool chat) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kwserverbench" + std::to_string(k));
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    const kw::ServerOptions options = benchOptions(benchPort(k));
    kw::GameServer server(
        options, [journal](kw::IWorldEvents* events) { return noiseWorld(events, journal); }, nowMs(),
        [](const std::string& line) {
            if (line.rfind("join", 0) != 0 && line.rfind("chat <", 0) != 0 && line.rfind("chat * ", 0) != 0)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        });
    if (!server.listen()) {
        std::fprintf(stderr, "kwserverbench: cannot listen on %d\n", options.port);
        std::exit(1);
    }
    // As the server program does: the new world saved at once, which
    // starts its journal beside the slot.
    std::string journalFile;
    if (journal) {
        server.world().getKeeper().markChanged();
        server.world().save(kw::Vec3(128.5f, 40.0f, 128.5f), nowMs());
        journalFile = kw::journalFileName(kw::worldFileName(server.world().getKeeper().ownedSlot()));
    }
    std::atomic<bool> stop{false};
    TickTimes ticks;
    std::thread serverThread(runServer, std::ref(server), std::ref(stop), std::ref(ticks));
    // The players stand in for machines of their own: on this one they run
    // on the other core, at a lower priority, so that the server's figures
    // are its own.
    std::thread driver([&] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
        pinToGiven(1);

        std::vector<std::unique_ptr<kw::NetClient>> clients;
        joinPlayers(clients, k, options.port);
        int joined = 0;
        for (auto& c : clients) joined += c->phase() == kw::ClientPhase::Playing ? 1 : 0;
        if (joined < k) std::printf("K=%3d  only %d joined: %s\n", k, joined, clients.back()->endReason().c_str());
        // Home cells: a grid of 16 columns, 6 cells apart, around the middle.
        const auto homeX = [](int i) { return 80 + (i % 16) * 6; };
        const auto homeZ = [](int i) { return 80 + (i / 16) * 6; };
        // The land as the first player was given it: no one has changed it yet.
        const kw::Terrain& land = clients.front()->world()->getTerrain();
        const auto groundAt = [&](int x, int z) { return land.groundBelow(x, kw::TERRAIN_SIZE_Y, z); };
        // Each hovers three cells above the highest ground of its 3 x 3 patch.
        std::vector<float> hover;
        for (int i = 0; i < k; ++i) {
            int top = 0;
            for (int dx = 0; dx < 3; ++dx)
                for (int dz = 0; dz < 3; ++dz) top = std::max(top, groundAt(homeX(i) + dx, homeZ(i) + dz));
            hover.push_back(static_cast<float>(top + 3));
        }
        const auto hoverY = [&](int i) { return hover[size_t(i)]; };
        std::vector<uint32_t> nextEdit(static_cast<size_t>(k)), nextPose(static_cast<size_t>(k), nowMs()),
            nextLine(static_cast<size_t>(k));
        // Everyone starts where the server puts a new player, flies straight
        // up above the grid, across, and down onto its home at 30 cells a
        // second, within what the server lets a player move.
        const float flyY = static_cast<float>(kw::TERRAIN_SIZE_Y) + 1.5f;
        const kw::Vec3 spawn(128.5f, static_cast<float>(groundAt(128, 128) + 3), 128.5f);
        const auto along = [&](int i, float cells) {
            const kw::Vec3 points[] = {spawn, kw::Vec3(spawn.x, flyY, spawn.z),
                                       kw::Vec3(homeX(i) + 1.5f, flyY, homeZ(i) + 1.5f),
                                       kw::Vec3(homeX(i) + 1.5f, hoverY(i), homeZ(i) + 1.5f)};
            for (int leg = 0; leg < 3; ++leg) {
                const float length = (points[leg + 1] - points[leg]).length();
                if (cells <= length) return points[leg] + (points[leg + 1] - points[leg]) * (cells / length);
                cells -= length;
            }
            return points[3];
        };
        const uint32_t walkStart = nowMs();
        while (nowMs() - walkStart < 12000) {
            const uint32_t now = nowMs();
            const float cells = static_cast<float>(now - walkStart) * 0.03f;
            for (int i = 0; i < k; ++i) {
                kw::NetClient& c = *clients[size_t(i)];
                c.service(now, 0);
                if (static_cast<int32_t>(now - nextPose[size_t(i)]) >= 0) {
                    nextPose[size_t(i)] = now + 50;
                    c.sendPose(along(i, cells), 0, 0);
                }
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(2));
        }
        std::vector<Edit> pending;
        std::vector<double> latencies;
        std::vector<bool> placed(static_cast<size_t>(k), false);
        const uint32_t start = nowMs();
        for (int i = 0; i < k; ++i) {
            nextEdit[size_t(i)] = start + static_cast<uint32_t>(i * 1000 / k);
            nextPose[size_t(i)] = start + static_cast<uint32_t>(i * 50 / k);
            nextLine[size_t(i)] = start + static_cast<uint32_t>(i) * CHAT_EVERY_MS / static_cast<uint32_t>(k);
        }
        size_t said = 0, heard = 0;
        // The joins' lines are not the load's.
        for (auto& c : clients) c->takeChat();
        int lostOnTheWay = 0;
        for (auto& c : clients) lostOnTheWay += c->phase() == kw::ClientPhase::Ended ? 1 : 0;
        if (lostOnTheWay > 0) std::printf("K=%3d  %d lost walking home\n", k, lostOnTheWay);
        const size_t ticksBefore = ticks.count();
        const double serverCpuBefore = ticks.serverCpuMs;
        const uint64_t journalBefore = fileBytes(journalFile);
        size_t editsSent = 0;
        uint64_t inBefore = 0, outBefore = 0;
        for (auto& c : clients) {
            inBefore += c->wireBytesIn();
            outBefore += c->wireBytesOut();
        }
        // One round of play: every player's pose and edits, and the edits that landed.
        std::vector<bool> left(static_cast<size_t>(k), false);
        const auto play = [&](uint32_t now) {
            for (int i = 0; i < k; ++i) {
                kw::NetClient& c = *clients[size_t(i)];
                if (left[size_t(i)]) continue;
                c.service(now, 0);
                if (c.phase() != kw::ClientPhase::Playing) continue;
                heard += c.takeChat().size();
                if (chat && static_cast<int32_t>(now - nextLine[size_t(i)]) >= 0) {
                    nextLine[size_t(i)] += CHAT_EVERY_MS;
                    c.sendSay(CHAT_LINE);
                    ++said;
                }
                if (static_cast<int32_t>(now - nextPose[size_t(i)]) >= 0) {
                    nextPose[size_t(i)] += 50;
                    const float a = static_cast<float>(now % 6283) / 1000.0f;
                    c.sendPose(kw::Vec3(homeX(i) + 1.5f + std::cos(a), hoverY(i), homeZ(i) + 1.5f + std::sin(a)), a, 0);
                }
                if (static_cast<int32_t>(now - nextEdit[size_t(i)]) >= 0) {
                    nextEdit[size_t(i)] += 1000;
                    kw::EditMessage m;
                    m.x = static_cast<int16_t>(homeX(i));
                    m.z = static_cast<int16_t>(homeZ(i));
                    // The player's own world has its own edits: the ground is what it shows.
                    const int ground = c.world()->getTerrain().groundBelow(homeX(i), kw::TERRAIN_SIZE_Y, homeZ(i));
                    m.face = kw::FACE_TOP;
                    if (placed[size_t(i)]) {
                        m.kind = kw::EditKind::Dig;
                        m.y = static_cast<int16_t>(ground);
                        pending.push_back({homeX(i), ground, homeZ(i), 0, now});
                    } else {
                        m.kind = kw::EditKind::Put;
                        m.y = static_cast<int16_t>(ground);
                        m.item = 2;
                        pending.push_back({homeX(i), ground + 1, homeZ(i), 3, now});
                    }
                    placed[size_t(i)] = !placed[size_t(i)];
                    c.sendEdit(m);
                    ++editsSent;
                }
            }
            // An edit has landed when every player shows it.
            for (auto it = pending.begin(); it != pending.end();) {
                bool everywhere = true;
                for (size_t j = 0; j < clients.size(); ++j) {
                    const auto& c = clients[j];
                    if (left[j] || c->phase() != kw::ClientPhase::Playing) continue;  // lost: counted apart
                    if (c->world()->getTerrain().getBlock(it->x, it->y, it->z) != it->value) {
                        everywhere = false;
                        break;
                    }
                }
                if (everywhere) {
                    latencies.push_back(static_cast<double>(nowMs() - it->at));
                    it = pending.erase(it);
                } else {
                    ++it;
                }
            }
        };
        while (nowMs() - start < seconds * 1000) {
            play(nowMs());
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double elapsed = static_cast<double>(nowMs() - start) / 1000.0;
        const double serverCpu = ticks.serverCpuMs - serverCpuBefore;
        const size_t saidSteady = said, heardSteady = heard;
        const uint64_t journalAfter = fileBytes(journalFile);
        int ended = 0;
        for (auto& c : clients) ended += c->phase() == kw::ClientPhase::Ended ? 1 : 0;
        if (ended > 0) std::printf("K=%3d  %d players lost their connection\n", k, ended);
        uint64_t in = 0, out = 0;
        for (auto& c : clients) {
            in += c->wireBytesIn();
            out += c->wireBytesOut();
        }
        const size_t ticksAfter = ticks.count();
        const size_t editsSteady = editsSent;
        const std::vector<double> steadyLatencies = latencies;
        const size_t unfinished = pending.size();

        // Joining a full server: while the others play on, the last player
        // leaves, and then one player at a time joins in its place and
        // leaves again, four a second; each join is timed from its connect
        // to its world being ready.
        std::vector<double> joins;
        int joinsFailed = 0;
        std::vector<std::unique_ptr<kw::NetClient>> gone;
        left[size_t(k - 1)] = true;
        clients[size_t(k - 1)]->disconnect();
        std::unique_ptr<kw::NetClient> joiner;
        uint32_t joinAt = 0;
        int joiners = 0;
        const uint32_t churnStart = nowMs();
        uint32_t nextJoin = churnStart + 250;
        while (nowMs() - churnStart < seconds * 1000) {
            const uint32_t now = nowMs();
            play(now);
            clients[size_t(k - 1)]->service(now, 0);
            for (auto& g : gone) g->service(now, 0);
            if (joiner) {
                joiner->service(now, 0);
                if (joiner->phase() == kw::ClientPhase::Playing) {
                    joins.push_back(static_cast<double>(nowMs() - joinAt));
                    joiner->disconnect();
                    gone.push_back(std::move(joiner));
                    joiner.reset();  // empty once moved; said so for the checks that follow it
                } else if (joiner->phase() == kw::ClientPhase::Ended) {
                    ++joinsFailed;
                    joiner.reset();
                }
            }
            if (!joiner && static_cast<int32_t>(now - nextJoin) >= 0) {
                nextJoin += 250;
                joiner = std::make_unique<kw::NetClient>(nullptr);
                joinAt = nowMs();
                joiner->connect("127.0.0.1", options.port, "J" + std::to_string(joiners++), "", joinAt);
            }
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const size_t ticksJoining = ticks.count();
        stop = true;
        serverThread.join();
        const auto from = static_cast<std::ptrdiff_t>(ticksBefore);
        const auto to = static_cast<std::ptrdiff_t>(ticksAfter);
        const std::vector<double> steady(ticks.wall.begin() + from, ticks.wall.begin() + to);
        const std::vector<double> steadyCpu(ticks.cpu.begin() + from, ticks.cpu.begin() + to);
        const std::vector<double> joiningTicks(ticks.wall.begin() + to,
                                               ticks.wall.begin() + static_cast<std::ptrdiff_t>(ticksJoining));
        if (joinsFailed > 0) std::printf("K=%3d  %d joins refused or lost\n", k, joinsFailed);
        std::printf(
            "K=%3d  tick median %.3f ms p99 %.3f ms, its processor time %.3f / %.3f ms (%zu ticks) | edit latency "
            "median "
            "%.1f ms p99 %.1f ms "
            "(%zu edits, %zu unfinished) | per player down %.1f kB/s up %.1f kB/s | joining 4 a second: join median "
            "%.0f ms p99 %.0f ms (%zu joins), tick p99 %.3f ms",
            k, percentile(steady, 0.5), percentile(steady, 0.99), percentile(steadyCpu, 0.5),
            percentile(steadyCpu, 0.99), steady.size(), percentile(steadyLatencies, 0.5),
            percentile(steadyLatencies, 0.99), steadyLatencies.size(), unfinished,
            static_cast<double>(in - inBefore) / elapsed / k / 1000.0,
            static_cast<double>(out - outBefore) / elapsed / k / 1000.0, percentile(joins, 0.5),
            percentile(joins, 0.99), joins.size(), percentile(joiningTicks, 0.99));
        if (journal && !steady.empty()) {
            // The syncs of the measured ticks: from the last tick before them to the last one.
            const uint64_t syncs =
                ticks.journalSyncs[size_t(to) - 1] - ticks.journalSyncs[from > 0 ? size_t(from) - 1 : 0];
            std::printf(" | journal %.1f B/edit %.2f fsync/s",
                        editsSteady
                            ? static_cast<double>(journalAfter - journalBefore) / static_cast<double>(editsSteady)
                            : 0.0,
                        static_cast<double>(syncs) / elapsed);
        }
        std::printf(" | server thread %.1f ms/s", serverCpu / elapsed);
        // Every line is heard by every player, its sayer too.
        if (chat) std::printf(" | chat %zu lines said, %zu heard", saidSteady, heardSteady);
        std::printf("\n");
        std::fflush(stdout);
        clients.clear();
    });
    driver.join();
}

// One player joins and is timed; the line says what it cost.
void timedJoin(uint16_t port, const std::string& name, const char* what) {
    kw::NetClient c(nullptr);
    const auto t0 = Clock::now();
    c.connect("127.0.0.1", port, name, "", nowMs());
    while (c.phase() != kw::ClientPhase::Playing && c.phase() != kw::ClientPhase::Ended &&
           Clock::now() - t0 < std::chrono::seconds(20)) {
        c.service(nowMs(), 1);
    }
    const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
    std::printf("join of a noise world (seed 1): %.0f ms, %.1f kB on the wire, %.1f kB of messages (%s)\n", ms,
                static_cast<double>(c.wireBytesIn()) / 1000.0, static_cast<double>(c.bytesIn()) / 1000.0, what);
}

void noiseJoin() {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "kwserverbench-join";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    const kw::ServerOptions options = benchOptions(benchPort(0));
    {
        std::atomic<bool> stop{false};
        TickTimes ticks;
        kw::GameServer server(
            options, [](kw::IWorldEvents* events) { return noiseWorld(events, false); }, nowMs(), nullptr);
        if (!server.listen()) return;
        std::thread serverThread(runServer, std::ref(server), std::ref(stop), std::ref(ticks));
        for (int round = 0; round < 3; ++round)
            timedJoin(options.port, "J" + std::to_string(round),
                      round == 0 ? "first: the world is packed" : "packed world reused");
        stop = true;
        serverThread.join();
        // Written to its slot, as a server that hosted it writes it.
        server.world().getKeeper().markChanged();
        server.shutdown(nowMs());
    }
    std::atomic<bool> stop{false};
    TickTimes ticks;
    kw::GameServer server(
        options,
        [](kw::IWorldEvents* events) {
            return std::make_unique<kw::WorldSimulation>(kw::worldFileName(64), kw::WorldOptions{true, true}, nowMs(),
                                                         events);
        },
        nowMs(), nullptr);
    if (!server.listen()) return;
    std::thread serverThread(runServer, std::ref(server), std::ref(stop), std::ref(ticks));
    timedJoin(options.port, "R", "after a restart from its slot");
    stop = true;
    serverThread.join();
}

// The undo of UNDO_CHANGES changes one player made (a 100 x 100 layer put
// on the ground), from the console, on a journaled noise world with
// UNDO_PLAYERS players on: the tick it runs in (the undo, then the update
// that sends the cells), and how long until every player shows the ground again.
constexpr int UNDO_PLAYERS = 64;
constexpr int UNDO_SIDE = 100;

uint64_t wallMs() {
    using namespace std::chrono;
    return uint64_t(duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count());
}

// A noise world saved in slot 64 whose journal holds `mb` MiB of other
// players' changes of yesterday before its last save mark.
void oldJournal(int mb) {
    kw::WorldOptions rules{false, false};
    rules.journal = true;
    rules.wallClockMs = wallMs;
    {
        kw::WorldSimulation world(kw::TERRAIN_NOISE, 1, 64, rules, nowMs(), nullptr);
        world.getKeeper().markChanged();
        world.save(kw::Vec3(128.5f, 40.0f, 128.5f), nowMs());
    }
    kw::JournalWriter writer(kw::journalFileName(kw::worldFileName(64)));
    if (!writer.open()) return;
    kw::JournalRecord r;
    r.timeMs = wallMs() - 24 * 60 * 60 * 1000;
    r.player = "Old";
    const size_t count = size_t(mb) * 1024 * 1024 / kw::JOURNAL_RECORD_BYTES;
    for (size_t i = 0; i < count; ++i) {
        r.x = static_cast<uint8_t>(i % 256);
        r.z = static_cast<uint8_t>(i / 256 % 256);
        r.y = 63;
        writer.append(r);
    }
    kw::JournalRecord mark;
    mark.kind = kw::JournalKind::Save;
    mark.timeMs = wallMs();
    writer.append(mark);
    writer.sync(mark.timeMs, 0, true);
}

void undoRun(int journalMb) {
    const std::filesystem::path scratch = std::filesystem::temp_directory_path() / "kwserverbench-undo";
    std::filesystem::remove_all(scratch);
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    if (journalMb > 0) oldJournal(journalMb);
    const kw::ServerOptions options = benchOptions(static_cast<uint16_t>(40999));
    kw::GameServer server(
        options,
        [journalMb](kw::IWorldEvents* events) {
            kw::WorldOptions rules{true, true};
            rules.journal = true;
            rules.wallClockMs = wallMs;
            if (journalMb > 0)
                return std::make_unique<kw::WorldSimulation>(kw::worldFileName(64), rules, nowMs(), events);
            auto world = std::make_unique<kw::WorldSimulation>(kw::TERRAIN_NOISE, 1, 64, rules, nowMs(), events);
            world->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
            world->getKeeper().markChanged();
            return world;
        },
        nowMs(),
        [](const std::string& line) {
            if (line.rfind("join", 0) != 0 && line.rfind("chat", 0) != 0 && line.rfind("command", 0) != 0)
                std::fprintf(stderr, "server: %s\n", line.c_str());
        });
    // Saved once, so that the world owns its slot and journals.
    server.world().getKeeper().markChanged();
    server.saveNow(nowMs());
    if (!server.listen()) return;
    // 0 playing, 1 grief asked, 2 grief done, 3 undo asked, 4 undo done.
    std::atomic<int> stage{0};
    double undoMs = 0, sendMs = 0;
    std::vector<std::string> answer;
    std::vector<double> otherTicks;
    std::thread serverThread([&] {
        pinToGiven(0);
        uint32_t lastTick = nowMs();
        while (stage != 5) {
            server.receive(nowMs(), 2);
            if (nowMs() - lastTick < kw::SERVER_TICK_MS) continue;
            lastTick = nowMs();
            if (stage == 1) {
                // Outside the figures: the changes as many puts in one player's name.
                kw::PlayerBody body;
                body.position = kw::Vec3(2.5f, 63.0f, 2.5f);
                kw::WorldSimulation& w = server.world();
                for (int x = 78; x < 78 + UNDO_SIDE; ++x)
                    for (int z = 78; z < 78 + UNDO_SIDE; ++z) {
                        uint8_t item = 2;
                        const int top = w.getTerrain().groundBelow(x, kw::TERRAIN_SIZE_Y, z);
                        w.put(body, kw::BlockPos(x, top, z), kw::FACE_TOP, item, lastTick, "Grief");
                    }
                stage = 2;
            }
            const auto t0 = Clock::now();
            if (stage == 3) answer = kw::runConsoleLine(server, "undo Grief 60", lastTick);
            const auto t1 = Clock::now();
            server.update(lastTick);
            const auto t2 = Clock::now();
            if (stage == 3) {
                undoMs = std::chrono::duration<double, std::milli>(t1 - t0).count();
                sendMs = std::chrono::duration<double, std::milli>(t2 - t1).count();
                stage = 4;
            } else if (stage == 0) {
                otherTicks.push_back(std::chrono::duration<double, std::milli>(t2 - t0).count());
            }
        }
    });
    std::vector<std::unique_ptr<kw::NetClient>> clients;
    pinToGiven(1);
    const bool joined = joinPlayers(clients, UNDO_PLAYERS, options.port);
    // The ground of every ninth column as the first player was given it.
    std::vector<int> ground;
    for (int x = 78; x < 78 + UNDO_SIDE; x += 9)
        for (int z = 78; z < 78 + UNDO_SIDE; z += 9)
            ground.push_back(clients.front()->world()->getTerrain().groundBelow(x, kw::TERRAIN_SIZE_Y, z));
    const auto everyoneShows = [&](bool grief) {
        for (auto& c : clients) {
            if (c->phase() != kw::ClientPhase::Playing) continue;
            const kw::Terrain& t = c->world()->getTerrain();
            size_t i = 0;
            for (int x = 78; x < 78 + UNDO_SIDE; x += 9)
                for (int z = 78; z < 78 + UNDO_SIDE; z += 9)
                    if (t.groundBelow(x, kw::TERRAIN_SIZE_Y, z) != ground[i++] + (grief ? 1 : 0)) return false;
        }
        return true;
    };
    const auto pumpUntil = [&](const std::function<bool()>& done, uint32_t ms) {
        const uint32_t start = nowMs();
        while (!done() && nowMs() - start < ms) {
            for (auto& c : clients) c->service(nowMs(), 0);
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        return done();
    };
    stage = 1;
    const bool griefSeen = pumpUntil([&] { return stage == 2 && everyoneShows(true); }, 20000);
    pumpUntil([] { return false; }, 500);
    const auto asked = Clock::now();
    stage = 3;
    const bool undoSeen = pumpUntil([&] { return stage == 4 && everyoneShows(false); }, 20000);
    const double seenMs = std::chrono::duration<double, std::milli>(Clock::now() - asked).count();
    stage = 5;
    serverThread.join();
    int lost = 0;
    for (auto& c : clients) lost += c->phase() == kw::ClientPhase::Ended ? 1 : 0;
    std::printf(
        "undo of %d changes, %d players, %d MiB of older journal%s%s%s: the undo %.1f ms, the update sending it %.1f "
        "ms, the "
        "tick %.1f ms (the ticks before it: p99 %.2f ms); every player shows it after %.0f ms; \"%s\"\n",
        UNDO_SIDE * UNDO_SIDE, UNDO_PLAYERS, journalMb, joined ? "" : " (not all joined)",
        griefSeen ? "" : " (changes not seen)", lost > 0 ? " (some lost)" : "", undoMs, sendMs, undoMs + sendMs,
        percentile(otherTicks, 0.99), undoSeen ? seenMs : -1.0, answer.empty() ? "" : answer.front().c_str());
    std::fflush(stdout);
    clients.clear();
}

}  // namespace

int main(int argc, char** argv) {
    if (argc > 1 && std::string(argv[1]) == "undo") {
        const int runs = argc > 2 ? std::max(1, std::atoi(argv[2])) : 1;
        const int mb = argc > 3 ? std::clamp(std::atoi(argv[3]), 0, 4096) : 0;
        for (int i = 0; i < runs; ++i) undoRun(mb);
        return 0;
    }
    // --journal and --chat may stand anywhere; the other words keep their places.
    bool journal = false, chat = false;
    std::vector<char*> words;
    for (int i = 0; i < argc; ++i) {
        if (std::string(argv[i]) == "--journal")
            journal = true;
        else if (std::string(argv[i]) == "--chat")
            chat = true;
        else
            words.push_back(argv[i]);
    }
    const int count = static_cast<int>(words.size());
    uint32_t seconds = 10;
    if (count > 1) seconds = static_cast<uint32_t>(std::max(1, std::atoi(words[1])));
    // Player counts after the seconds run alone, without the join of a noise world.
    std::vector<int> counts;
    for (int i = 2; i < count; ++i) {
        const int k = std::atoi(words[size_t(i)]);
        if (k < 1 || k > kw::MAX_PLAYERS_LIMIT) {
            std::fprintf(stderr, "kwserverbench: a player count is 1..%d, not %s\n", kw::MAX_PLAYERS_LIMIT,
                         words[size_t(i)]);
            return 2;
        }
        counts.push_back(k);
    }
    if (counts.empty()) counts = {16, 64, 128};
    for (int k : counts) players(k, seconds, journal, chat);
    if (count <= 2) noiseJoin();
    return 0;
}
