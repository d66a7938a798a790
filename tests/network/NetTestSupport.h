// Loopback play for the network tests: a server in this process, headless
// players, the real server program, and waits that always end.
#pragma once

#include <enet/enet.h>
#include <fcntl.h>
#include <netinet/in.h>
#include <signal.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <chrono>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Network/GameServer.h"
#include "Network/NetClient.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"

namespace kwtest {

inline uint32_t nowMs() {
    using namespace std::chrono;
    return static_cast<uint32_t>(duration_cast<milliseconds>(steady_clock::now().time_since_epoch()).count());
}

// A UDP port free on this machine at the moment of asking.
inline uint16_t freeUdpPort() {
    const int s = socket(AF_INET, SOCK_DGRAM, 0);
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    a.sin_port = 0;
    bind(s, reinterpret_cast<sockaddr*>(&a), sizeof a);
    socklen_t n = sizeof a;
    getsockname(s, reinterpret_cast<sockaddr*>(&a), &n);
    close(s);
    return ntohs(a.sin_port);
}

inline bool playing(const kw::NetClient& c) { return c.phase() == kw::ClientPhase::Playing; }

// As the game does: the player's own world changes at once, then the edit goes out.
inline void act(kw::NetClient& c, kw::PlayerBody& body, const kw::EditMessage& m) {
    const kw::BlockPos t{m.x, m.y, m.z};
    if (m.kind == kw::EditKind::Dig) {
        c.world()->dig(body, t, m.face, nowMs());
    } else {
        uint8_t item = m.item;
        c.world()->put(body, t, m.face, item, nowMs());
    }
    c.sendEdit(m);
}

// A server hosting a new flat world (seed 1) and players, all pumped from here.
class Loopback {
public:
    explicit Loopback(kw::ServerOptions options = {}, int32_t source = kw::TERRAIN_FLAT) {
        options.port = freeUdpPort();
        port = options.port;
        server = std::make_unique<kw::GameServer>(
            options,
            [source](kw::IWorldEvents* events) {
                auto w =
                    std::make_unique<kw::WorldSimulation>(source, 1, 1, kw::WorldOptions{true, true}, nowMs(), events);
                w->spawnHerd(kw::Vec3(128.5f, 40.0f, 128.5f));
                return w;
            },
            nowMs(), [this](const std::string& line) { log.push_back(line); });
        listening = server->listen();
    }

    kw::NetClient& join(const std::string& name, const std::string& password = "") {
        clients.push_back(std::make_unique<kw::NetClient>(nullptr));
        clients.back()->connect("127.0.0.1", port, name, password, nowMs());
        return *clients.back();
    }

    // Services everyone until `done` holds or timeoutMs pass; whether it held.
    bool pumpUntil(const std::function<bool()>& done, uint32_t timeoutMs) {
        const uint32_t start = nowMs();
        while (nowMs() - start < timeoutMs) {
            pumpOnce();
            if (done()) return true;
        }
        return done();
    }
    void pumpFor(uint32_t ms) {
        pumpUntil([] { return false; }, ms);
    }
    void pumpOnce() {
        server->service(nowMs(), 1);
        const uint32_t now = nowMs();
        for (auto& c : clients) {
            c->service(now, 0);
            // As the game's frames do: the others and a cart they ride move smoothly.
            c->smoothOthers(now - lastPump);
        }
        lastPump = now;
    }

    uint16_t port = 0;
    bool listening = false;
    uint32_t lastPump = nowMs();
    std::vector<std::string> log;
    std::unique_ptr<kw::GameServer> server;
    std::vector<std::unique_ptr<kw::NetClient>> clients;
};

// A peer that speaks ENet but not this game: it sends what it is given,
// from a loopback address of its choice (another address than the good
// players', so that refusing it refuses no one else).
class RawPeer {
public:
    explicit RawPeer(uint16_t port, const char* from = "127.0.0.1") {
        ENetAddress own;
        enet_address_set_host(&own, from);
        own.port = 0;
        host = enet_host_create(&own, 1, kw::CHANNEL_COUNT, 0, 0);
        enet_address_set_host(&server, "127.0.0.1");
        server.port = port;
        peer = enet_host_connect(host, &server, kw::CHANNEL_COUNT, 0);
    }
    ~RawPeer() { enet_host_destroy(host); }
    RawPeer(const RawPeer&) = delete;
    RawPeer& operator=(const RawPeer&) = delete;
    void send(const std::vector<unsigned char>& bytes) {
        ENetPacket* packet = enet_packet_create(bytes.data(), bytes.size(), ENET_PACKET_FLAG_RELIABLE);
        if (enet_peer_send(peer, 0, packet) != 0) enet_packet_destroy(packet);
    }
    // Drops the connection without a word and shakes hands anew, from the same socket.
    void reconnect() {
        enet_peer_reset(peer);
        connected = false;
        peer = enet_host_connect(host, &server, kw::CHANNEL_COUNT, 0);
    }
    // What came back since the last call, and whether the server hung up.
    void service(std::vector<std::vector<unsigned char>>& got, bool& gone) {
        ENetEvent e;
        while (enet_host_service(host, &e, 0) > 0) {
            if (e.type == ENET_EVENT_TYPE_CONNECT) connected = true;
            if (e.type == ENET_EVENT_TYPE_DISCONNECT) {
                gone = true;
                connected = false;
            }
            if (e.type == ENET_EVENT_TYPE_RECEIVE) {
                got.emplace_back(e.packet->data, e.packet->data + e.packet->dataLength);
                enet_packet_destroy(e.packet);
            }
        }
    }
    bool connected = false;
    ENetHost* host;
    ENetPeer* peer;
    ENetAddress server;
};

// The server in the current directory, its standard output read line by line.
class ServerProcess {
public:
    // console: the server's standard input is a pipe that type() writes
    // to; otherwise it is /dev/null, as for a service.
    ServerProcess(uint16_t port, const std::vector<std::string>& extra, const char* password = nullptr,
                  bool console = false) {
        int out[2], in[2] = {-1, -1};
        if (pipe(out) != 0 || (console && pipe2(in, O_CLOEXEC) != 0)) return;
        pid = fork();
        if (pid == 0) {
            dup2(out[1], STDOUT_FILENO);
            close(out[0]);
            const int input = console ? in[0] : open("/dev/null", O_RDONLY);
            dup2(input, STDIN_FILENO);
            if (console) close(in[1]);
            if (password) setenv("KWADERHOLM_PASSWORD", password, 1);
            std::vector<std::string> words = {KW_SERVER_EXE, "--port", std::to_string(port)};
            words.insert(words.end(), extra.begin(), extra.end());
            std::vector<char*> argv;
            for (std::string& w : words) argv.push_back(w.data());
            argv.push_back(nullptr);
            execv(KW_SERVER_EXE, argv.data());
            _exit(127);
        }
        close(out[1]);
        stream = fdopen(out[0], "r");
        if (console) {
            close(in[0]);
            typing = in[1];
        }
    }
    // A line on the server's standard input.
    void type(const std::string& text) {
        const std::string l = text + "\n";
        if (typing >= 0 && write(typing, l.data(), l.size()) != static_cast<ssize_t>(l.size())) typing = -1;
    }
    // Ends the server's standard input.
    void endInput() {
        if (typing >= 0) close(typing);
        typing = -1;
    }
    ~ServerProcess() {
        if (pid > 0) {
            kill(pid, SIGKILL);
            waitpid(pid, nullptr, 0);
        }
        if (stream) fclose(stream);
        endInput();
    }
    // The next line of output, or empty at its end.
    std::string line() {
        char buffer[512];
        if (!stream || !fgets(buffer, sizeof buffer, stream)) return {};
        std::string s(buffer);
        output += s;
        return s;
    }
    bool waitForLine(const std::string& part) {
        for (int i = 0; i < 50; ++i) {
            const std::string l = line();
            if (l.empty()) return false;
            if (l.find(part) != std::string::npos) return true;
        }
        return false;
    }
    // The exit status after the signal, or -1 when it did not end within 10 s.
    int stop(int signal) {
        kill(pid, signal);
        for (int i = 0; i < 1000; ++i) {
            int status = 0;
            if (waitpid(pid, &status, WNOHANG) == pid) {
                pid = -1;
                return WIFEXITED(status) ? WEXITSTATUS(status) : 128 + WTERMSIG(status);
            }
            usleep(10000);
        }
        return -1;
    }
    pid_t pid = -1;
    int typing = -1;
    FILE* stream = nullptr;
    std::string output;
};

inline bool pumpClients(std::vector<kw::NetClient*> clients, const std::function<bool()>& done, uint32_t timeoutMs) {
    const uint32_t start = kwtest::nowMs();
    while (kwtest::nowMs() - start < timeoutMs) {
        for (kw::NetClient* c : clients) c->service(kwtest::nowMs(), 2);
        if (done()) return true;
    }
    return done();
}

}  // namespace kwtest
