/*
 * Drives one attempt to join a server, from parsing the address to handing the live client over to
 * a new world. The constructor starts the connection; each tick services it and reads its phase to
 * draw progress, enter play or go back to the Join screen. A null client stands for an address
 * that did not parse, so tick tests for it first. Every way out replaces this state through the
 * manager and returns at once.
 */
#include "States/ConnectState.h"

#include <cstdio>

#include "Core/ServerAddress.h"
#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/GLState.h"
#include "Framework/Screen2D.h"
#include "Framework/SpriteBatch.h"
#include "Framework/StateManager.h"
#include "Network/NetClient.h"
#include "States/Menu/MenuTexts.h"
#include "States/StateFactory.h"

namespace kw {

ConnectState::ConnectState(StateManager* manager_, const JoinRequest& join_, const GameSettings& settings_)
    : manager(manager_),
      settings(settings_),
      join(join_),
      address(join_.address),
      client(std::make_unique<NetClient>(nullptr)),
      text(std::make_unique<FontSpriteCache>(false)) {
    setClearColorBlack();
    loadMatrices(orthoCamera);
    setBlending(true);
    std::string host;
    uint16_t port = DEFAULT_SERVER_PORT;
    if (!parseServerAddress(address, host, port)) {
        // The failure waits for the first tick, which finds no client and goes back to the Join
        // screen.
        client.reset();
        return;
    }
    // From here the address always carries its port; join keeps what was typed, for the Join
    // screen.
    address = host + ":" + std::to_string(port);
    client->connect(host, port, join.name, join.password, ticks());
}

ConnectState::~ConnectState() = default;

void ConnectState::handleKeys(const KeyFlags& keys, int32_t, uint32_t) {
    const bool pressed = keys.escape && !escapeWasDown;
    // The flag starts true, so an Escape still held from the screen before does nothing until it
    // is let go.
    escapeWasDown = keys.escape != 0;
    if (!pressed) return;
    // The connection goes with this state: the server hears the player leave.
    StateManager* m = manager;
    m->setState(makeJoinMenu(m, JoinRefusal{join, ""}));
}

void ConnectState::tick(uint32_t) {
    if (!client) return backToJoin("Could not reach " + address);
    client->service(ticks(), 0);
    switch (client->phase()) {
        case ClientPhase::Playing: {
            setBlending(false);
            grabInput();
            StateManager* m = manager;
            const GameSettings played = settings;
            // The menu's state goes now: nothing here is touched afterwards.
            m->setState(makeJoinedWorld(m, std::move(client), played));
            return;
        }
        case ClientPhase::Ended: return backToJoin(client->endReason());
        default: break;
    }
    text->clear();
    text->addText(0, 0, std::string(menuText("Connect client to")) + " " + address, 1.0f, true);
    // Once greeted, the server's own name under the address.
    if (!client->serverName().empty())
        text->addText(scrW / 2 - 48, scrH / 2 - 20, "Server " + client->serverName(), 1.0f, false);
    if (client->phase() == ClientPhase::Downloading) {
        char line[64];
        // The cast drops the fraction: a share of 0.379 shows as 37%.
        std::snprintf(line, sizeof line, "World %d%%", static_cast<int>(client->downloadProgress() * 100.0f));
        text->addText(scrW / 2 - 48, scrH / 2 - 40, line, 1.0f, false);
    }
    clearScreen();
    text->draw();
}

void ConnectState::resized() {
    orthoCamera = OrthoCamera();
    loadMatrices(orthoCamera);
}

void ConnectState::backToJoin(const std::string& why) {
    std::printf("%s\n", why.c_str());
    std::fflush(stdout);
    StateManager* m = manager;
    // The refusal copies the join and the reason before setState, which may destroy both
    // originals.
    m->setState(makeJoinMenu(m, JoinRefusal{join, why}));
}

}  // namespace kw
