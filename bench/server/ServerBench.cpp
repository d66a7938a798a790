// kwserverbench: a server and K simulated players on loopback, all real
// ENet hosts, the server on a thread (and a core) of its own. Each player
// walks in a small circle, sending its pose 20 times a second, and puts or
// digs one block a second in a cell of its own. For K = 16, 64 and 128 it
// prints the server's tick (one update at 20 a second) as median and p99,
// on the clock and in the server thread's processor time, the latency from
// a put to the last player that shows it, the bytes a second per player
// down and up on the wire, and then the join of a noise world.
// `kwserverbench [seconds] [K ...]` runs the counts given and no join.
#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

#include <pthread.h>
#include <sched.h>
#include <sys/resource.h>
#include <sys/syscall.h>
#include <unistd.h>

#include "Network/GameServer.h"
#include "Network/NetClient.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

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

struct Edit {
    int x, z;
    uint8_t value;
    uint32_t at;
};

// A tick's time on the clock, and the processor time the server's thread
// spent in it: the first counts the moments another thread had the core.
struct TickTimes {
    std::mutex lock;
    std::vector<double> wall, cpu;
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

// The calling thread runs on this core only (when the machine has it), as
// the server and its players would each on machines of their own.
void pinToCore(int core) {
    if (static_cast<int>(std::thread::hardware_concurrency()) <= core) return;
    cpu_set_t set;
    CPU_ZERO(&set);
    CPU_SET(core, &set);
    pthread_setaffinity_np(pthread_self(), sizeof set, &set);
}

void runServer(kw::GameServer& server, std::atomic<bool>& stop, TickTimes& ticks) {
    // As the server program runs: what arrives is handled at once, and a
    // tick (the world stepped, the changes sent) comes 20 times a second.
    pinToCore(0);
    uint32_t lastTick = nowMs();
    while (!stop) {
        server.receive(nowMs(), 2);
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
        }
    }
}

void players(int k, uint32_t seconds) {
    const std::filesystem::path scratch =
        std::filesystem::temp_directory_path() / ("kwserverbench" + std::to_string(k));
    std::filesystem::create_directories(scratch);
    std::filesystem::current_path(scratch);
    kw::ServerOptions options;
    options.port = benchPort(k);
    options.maxPlayers = 255;
    kw::GameServer server(
        options,
        [](kw::IWorldEvents* events) {
            // No autosave during the run: the world is made for slot 64 and never saved.
            return std::make_unique<kw::WorldSimulation>(kw::TERRAIN_FLAT, 1, 64, kw::WorldOptions{false, false},
                                                         nowMs(), events);
        },
        nowMs(),
        [](const std::string& line) {
            if (line.rfind("join", 0) != 0) std::fprintf(stderr, "server: %s\n", line.c_str());
        });
    if (!server.listen()) {
        std::fprintf(stderr, "kwserverbench: cannot listen on %d\n", options.port);
        std::exit(1);
    }
    std::atomic<bool> stop{false};
    TickTimes ticks;
    std::thread serverThread(runServer, std::ref(server), std::ref(stop), std::ref(ticks));
    // The players stand in for machines of their own: on this one they run
    // on the other core, at a lower priority, so that the server's figures
    // are its own.
    std::thread driver([&] {
        setpriority(PRIO_PROCESS, static_cast<id_t>(syscall(SYS_gettid)), 5);
        pinToCore(1);

        // Players join a few at a time, as they would from machines of their own:
        // here one thread makes every player's world, and while it makes one the
        // others go unanswered, so a crowd joining at once would time out.
        constexpr int JOINING_AT_ONCE = 4;
        std::vector<std::unique_ptr<kw::NetClient>> clients;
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
            if (all) break;
            if (joining < JOINING_AT_ONCE && static_cast<int>(clients.size()) < k) {
                clients.push_back(std::make_unique<kw::NetClient>(nullptr));
                clients.back()->connect("127.0.0.1", options.port, "P" + std::to_string(clients.size() - 1), "",
                                        nowMs());
            }
            std::this_thread::sleep_for(std::chrono::milliseconds(1));
        }
        int joined = 0;
        for (auto& c : clients) joined += c->phase() == kw::ClientPhase::Playing ? 1 : 0;
        if (joined < k) std::printf("K=%3d  only %d joined: %s\n", k, joined, clients.back()->endReason().c_str());
        // Home cells: a grid of 16 columns, 6 cells apart, around the middle.
        const auto homeX = [](int i) { return 80 + (i % 16) * 6; };
        const auto homeZ = [](int i) { return 80 + (i / 16) * 6; };
        std::vector<uint32_t> nextEdit(static_cast<size_t>(k)), nextPose(static_cast<size_t>(k), nowMs());
        // Everyone starts where the server puts a new player and walks home at
        // 15 cells a second, as fast as the server lets a player move.
        const uint32_t walkStart = nowMs();
        while (nowMs() - walkStart < 4500) {
            const uint32_t now = nowMs();
            const float t = std::min(1.0f, static_cast<float>(now - walkStart) / 4000.0f);
            for (int i = 0; i < k; ++i) {
                kw::NetClient& c = *clients[size_t(i)];
                c.service(now, 0);
                if (static_cast<int32_t>(now - nextPose[size_t(i)]) >= 0) {
                    nextPose[size_t(i)] = now + 50;
                    const kw::Vec3 from(128.5f, 4.0f, 128.5f), to(homeX(i) + 1.5f, 4.0f, homeZ(i) + 1.5f);
                    c.sendPose(from + (to - from) * t, 0, 0);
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
        }
        int lostOnTheWay = 0;
        for (auto& c : clients) lostOnTheWay += c->phase() == kw::ClientPhase::Ended ? 1 : 0;
        if (lostOnTheWay > 0) std::printf("K=%3d  %d lost walking home\n", k, lostOnTheWay);
        const size_t ticksBefore = ticks.count();
        uint64_t inBefore = 0, outBefore = 0;
        for (auto& c : clients) {
            inBefore += c->wireBytesIn();
            outBefore += c->wireBytesOut();
        }
        while (nowMs() - start < seconds * 1000) {
            const uint32_t now = nowMs();
            for (int i = 0; i < k; ++i) {
                kw::NetClient& c = *clients[size_t(i)];
                c.service(now, 0);
                if (c.phase() != kw::ClientPhase::Playing) continue;
                if (static_cast<int32_t>(now - nextPose[size_t(i)]) >= 0) {
                    nextPose[size_t(i)] += 50;
                    const float a = static_cast<float>(now % 6283) / 1000.0f;
                    c.sendPose(kw::Vec3(homeX(i) + 1.5f + std::cos(a), 4.0f, homeZ(i) + 1.5f + std::sin(a)), a, 0);
                }
                if (static_cast<int32_t>(now - nextEdit[size_t(i)]) >= 0) {
                    nextEdit[size_t(i)] += 1000;
                    kw::EditMessage m;
                    m.x = static_cast<int16_t>(homeX(i));
                    m.z = static_cast<int16_t>(homeZ(i));
                    if (placed[size_t(i)]) {
                        m.kind = kw::EditKind::Dig;
                        m.y = 2;
                        m.face = kw::FACE_TOP;
                        pending.push_back({homeX(i), homeZ(i), 0, now});
                    } else {
                        m.kind = kw::EditKind::Put;
                        m.y = 1;
                        m.face = kw::FACE_TOP;
                        m.item = 2;
                        pending.push_back({homeX(i), homeZ(i), 3, now});
                    }
                    placed[size_t(i)] = !placed[size_t(i)];
                    c.sendEdit(m);
                }
            }
            // An edit has landed when every player shows it.
            for (auto it = pending.begin(); it != pending.end();) {
                bool everywhere = true;
                for (auto& c : clients) {
                    if (c->phase() != kw::ClientPhase::Playing) continue;  // lost: counted apart
                    if (c->world()->getTerrain().getBlock(it->x, 2, it->z) != it->value) {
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
            std::this_thread::sleep_for(std::chrono::microseconds(500));
        }
        const double elapsed = static_cast<double>(nowMs() - start) / 1000.0;
        int ended = 0;
        for (auto& c : clients) ended += c->phase() == kw::ClientPhase::Ended ? 1 : 0;
        if (ended > 0) std::printf("K=%3d  %d players lost their connection\n", k, ended);
        uint64_t in = 0, out = 0;
        for (auto& c : clients) {
            in += c->wireBytesIn();
            out += c->wireBytesOut();
        }
        stop = true;
        serverThread.join();
        const auto from = static_cast<std::ptrdiff_t>(ticksBefore);
        const std::vector<double> steady(ticks.wall.begin() + from, ticks.wall.end());
        const std::vector<double> steadyCpu(ticks.cpu.begin() + from, ticks.cpu.end());
        std::printf(
            "K=%3d  tick median %.3f ms p99 %.3f ms, its processor time %.3f / %.3f ms (%zu ticks) | edit latency "
            "median "
            "%.1f ms p99 %.1f ms "
            "(%zu edits, %zu unfinished) | per player down %.1f kB/s up %.1f kB/s\n",
            k, percentile(steady, 0.5), percentile(steady, 0.99), percentile(steadyCpu, 0.5),
            percentile(steadyCpu, 0.99), steady.size(), percentile(latencies, 0.5), percentile(latencies, 0.99),
            latencies.size(), pending.size(), static_cast<double>(in - inBefore) / elapsed / k / 1000.0,
            static_cast<double>(out - outBefore) / elapsed / k / 1000.0);
        std::fflush(stdout);
        clients.clear();
    });
    driver.join();
}

void noiseJoin() {
    kw::ServerOptions options;
    options.port = benchPort(0);
    std::atomic<bool> stop{false};
    TickTimes ticks;
    kw::GameServer server(
        options,
        [](kw::IWorldEvents* events) {
            auto world = std::make_unique<kw::WorldSimulation>(kw::TERRAIN_NOISE, 1, 64, kw::WorldOptions{true, true},
                                                               nowMs(), events);
            world->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
            return world;
        },
        nowMs(), nullptr);
    if (!server.listen()) return;
    std::thread serverThread(runServer, std::ref(server), std::ref(stop), std::ref(ticks));
    for (int round = 0; round < 3; ++round) {
        kw::NetClient c(nullptr);
        const auto t0 = Clock::now();
        c.connect("127.0.0.1", options.port, "J" + std::to_string(round), "", nowMs());
        while (c.phase() != kw::ClientPhase::Playing && c.phase() != kw::ClientPhase::Ended &&
               Clock::now() - t0 < std::chrono::seconds(20)) {
            c.service(nowMs(), 1);
        }
        const double ms = std::chrono::duration<double, std::milli>(Clock::now() - t0).count();
        std::printf("join of a noise world (seed 1): %.0f ms, %.1f kB on the wire, %.1f kB of messages%s\n", ms,
                    static_cast<double>(c.wireBytesIn()) / 1000.0, static_cast<double>(c.bytesIn()) / 1000.0,
                    round == 0 ? " (first: the world is packed)" : " (packed world reused)");
    }
    stop = true;
    serverThread.join();
}

}  // namespace

int main(int argc, char** argv) {
    uint32_t seconds = 10;
    if (argc > 1) seconds = static_cast<uint32_t>(std::max(1, std::atoi(argv[1])));
    // Player counts after the seconds run alone, without the join of a noise world.
    std::vector<int> counts;
    for (int i = 2; i < argc; ++i) counts.push_back(std::clamp(std::atoi(argv[i]), 1, 255));
    if (counts.empty()) counts = {16, 64, 128};
    for (int k : counts) players(k, seconds);
    if (argc <= 2) noiseJoin();
    return 0;
}
