/*
 * Runs play in one world: input becomes movement, digging and placing, and each tick advances the
 * world and draws it. The world sits behind link, which may be local, hosted or joined, while the
 * scene keeps the player's body, the camera, the hotbar and the views. A link with a connection
 * also brings chat, other players and placements of the player from outside. Input handlers act on
 * the block that the last tick picked. Leaving for a menu saves first, except after a lost
 * connection, and sets savedOnLeaving so that the destructor does not save again.
 */
#include "States/LandscapeScene.h"

#include <algorithm>
#include <cerrno>
#include <cfloat>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>

#include "Core/ViewDistance.h"
#include "Framework/AppGlobals.h"
#include "Framework/Clock.h"
#include "Framework/FrameClear.h"
#include "Framework/GLState.h"
#include "Framework/Pointer.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "Managers/AnimalManager.h"
#include "Managers/CartView.h"
#include "Managers/PlayerFigures.h"
#include "Network/HostedWorldLink.h"
#include "Rendering/HudRenderer.h"
#include "Rendering/LandscapeRenderer.h"
#include "States/InputMethodFactory.h"
#include "States/Menu/GameMenuPlatform.h"
#include "States/Menu/MenuTexts.h"
#include "States/PauseMenu.h"
#include "States/PickerLayout.h"
#include "States/PlayerControl.h"
#include "States/SceneChat.h"
#include "States/StateFactory.h"
#include "World/AnimalHerd.h"
#include "World/BlockTable.h"
#include "World/LocalWorldLink.h"
#include "World/MovementWorld.h"
#include "World/PickBlock.h"
#include "World/RailManager.h"
#include "World/SpawnPlacement.h"
#include "World/Terrain.h"
#include "World/WorldSimulation.h"
#include "World/WorldSlots.h"

namespace kw {

// Set while no button is down and cleared when a click is used, so a held button acts once in play
// and in the pause menu.
bool clickReady = false;

namespace {

// A new world starts above the middle cell of the grid.
constexpr int32_t MIDDLE_X = TERRAIN_SIZE_X / 2, MIDDLE_Z = TERRAIN_SIZE_Z / 2;
// The ports a hosted world tries from 27360 on, and how long play says which it took.
constexpr int32_t HOSTING_PORTS = 16;
constexpr uint32_t HOSTING_NOTICE_MS = 10000;
// The half puts the eye over the middle of the cell, and the top height lets buildWorld search
// downwards for the ground.
const Vec3 START_EYE(MIDDLE_X + 0.5f, EYE_MAX_Y, MIDDLE_Z + 0.5f);

// A spawn cell the player can stand in; a hostile file must not put the
// eye where float-to-int conversions overflow.
bool isUsableSpawn(const BlockPos& p) {
    // x and z are cell indexes and stop below the size, while y may equal EYE_MAX_Y.
    return p.x >= 0 && p.x < TERRAIN_SIZE_X && p.z >= 0 && p.z < TERRAIN_SIZE_Z && p.y >= 0 && p.y <= EYE_MAX_Y;
}

WorldOptions worldOptions(const GameSettings& s) {
    // Both settings count as on when they are 0; any other value passes false.
    WorldOptions o{s.animals == 0, s.night == 0};
    // A crash of the game loses no accepted change: they are journaled beside the slot.
    o.journal = true;
    o.actor = playerName;
    o.wallClockMs = [] {
        return uint64_t(
            std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::system_clock::now().time_since_epoch())
                .count());
    };
    return o;
}

}  // namespace

LandscapeScene::LandscapeScene(int32_t seed, StateManager* manager_, int32_t source, bool server,
                               const GameSettings& settings_)
    : manager(manager_),
      settings(settings_),
      camera(cameraAngleForFieldOfView(settings_.controls.fieldOfView), START_EYE, Vec3(0, 0, 1), Vec3(0, 1, 0)) {
    loadMatrices(camera);
    const WorldOptions options = worldOptions(settings);
    // The maker captures by value, so it does not depend on this constructor's locals whenever the
    // link runs it.
    link = makeLink(server, [source, seed, options](IWorldEvents* events) {
        return std::make_unique<WorldSimulation>(source, seed, firstFreeSlot(), options, ticks(), events);
    });
    buildWorld(true, true);
}

LandscapeScene::LandscapeScene(std::unique_ptr<IWorldLink> joined, StateManager* manager_,
                               const GameSettings& settings_)
    : manager(manager_),
      settings(settings_),
      camera(cameraAngleForFieldOfView(settings_.controls.fieldOfView), START_EYE, Vec3(0, 0, 1), Vec3(0, 1, 0)) {
    loadMatrices(camera);
    link = std::move(joined);
    // This link was made before the scene, so the scene signs up for its events here rather than
    // through a world maker.
    link->attach(static_cast<IWorldEvents*>(this));
    // The server's animals are the world's: none are made here.
    buildWorld(true, false);
}

std::unique_ptr<IWorldLink> LandscapeScene::makeLink(
    bool server, const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld) {
    // A local link takes a finished world that already knows the scene. A hosted link gets the
    // maker instead and builds the world itself, so the scene is attached to it further down.
    if (!server) return std::make_unique<LocalWorldLink>(makeWorld(static_cast<IWorldEvents*>(this)));
    ServerOptions options;
    // A server already on the machine keeps 27360: the game takes the next free port.
    options.portsToTry = HOSTING_PORTS;
    // Without the variable the password stays as ServerOptions sets it.
    if (const char* password = std::getenv("KWADERHOLM_PASSWORD")) options.password = password;
    auto hosted =
        std::make_unique<HostedWorldLink>(options, makeWorld, ticks(), playerName, [](const std::string& line) {
            std::printf("%s\n", line.c_str());
            std::fflush(stdout);
        });
    // A link that could not serve is still returned and played on; hostingLine then stays empty
    // and no notice appears. The HUD does not exist yet, so the line waits for buildWorld.
    if (hosted->isServing()) {
        hostingLine = std::string(menuText("Hosting on port")) + " " + std::to_string(hosted->port());
        std::printf("Listening on port %d\n", static_cast<int>(hosted->port()));
        std::fflush(stdout);
    }
    hosted->attach(static_cast<IWorldEvents*>(this));
    return hosted;
}

LandscapeScene::LandscapeScene(const std::string& slotFileName, StateManager* manager_, bool server,
                               const GameSettings& settings_)
    : manager(manager_),
      settings(settings_),
      camera(cameraAngleForFieldOfView(settings_.controls.fieldOfView), START_EYE, Vec3(0, 0, 1), Vec3(0, 1, 0)) {
    loadMatrices(camera);
    const WorldOptions options = worldOptions(settings);
    link = makeLink(server, [slotFileName, options](IWorldEvents* events) {
        return std::make_unique<WorldSimulation>(slotFileName, options, ticks(), events);
    });
    hotbarFile = slotFileName;
    // savedHotbar mirrors what the file holds, so that saveWorld can tell whether there is
    // anything to write.
    hotbar = savedHotbar = loadHotbar(slotFileName);
    if (const std::optional<BlockPos>& spawn = link->world().getSavedSpawn()) {
        spawnPos = *spawn;
        // The camera has to be placed before buildWorld, which starts the body from it. With an
        // unusable spawn it stays at START_EYE.
        if (isUsableSpawn(*spawn)) camera.setPosition(standingEye(link->world().getTerrain(), *spawn));
    }
    buildWorld(false, false);
}

// Builds everything that stands on the world. Each constructor calls it last, because it reads
// link, the camera and hostingLine. spawnHerd counts only together with newWorld.
void LandscapeScene::buildWorld(bool newWorld, bool spawnHerd) {
    WorldSimulation& world = link->world();
    Terrain* terrain = &world.getTerrain();
    worldIndex = world.getWorldIndex();
    pickRadius = viewDistanceRow(settings.viewDistance).pickRadius;
    nearBlocksPos = camera.getPosition();
    nearBlocksDir = camera.getForward();
    animals = std::make_unique<AnimalManager>(&camera, &world.getHerd());
    cartView = std::make_unique<CartView>(&world.getRails());
    body.position = camera.getPosition();
    movement = std::make_unique<PlayerControl>(&camera, &body, &world.getMovementWorld(), settings.soundOn(),
                                               settings.controls);
    renderer = std::make_unique<LandscapeRenderer>(terrain, &world.getRails(), &camera, animals.get(),
                                                   ViewSettings{settings.viewDistance, settings.memoryMode});
    // The terrain now knows the renderer by pointer, so the renderer has to outlive it; the
    // destructor keeps to that order.
    terrain->addObserver(renderer.get());
    figures = std::make_unique<PlayerFigures>(&camera);
    labelSources = std::make_unique<JoinedLabels>(animals.get(), figures.get());
    hud = std::make_unique<HudRenderer>(terrain, &camera, labelSources.get());
    nearBlocksDirty = true;
    setClearColour(0.6289f, 0.6953f, 0.9f, 1.0f);
    // The HUD comes first because the scheme needs its scale. The scheme's constructor calls back
    // into closePicker, so the picker starts closed.
    inputScheme =
        createInputMethod(settings.inputMethod, this, static_cast<int32_t>(hud->getScale()), movement.get(), &camera);
    hud->showHotbar(hotbar);
    if (!hostingLine.empty()) hud->showNotice(hostingLine, ticks(), HOSTING_NOTICE_MS);
    pause = std::make_unique<PauseMenu>(settings, std::make_unique<GameMenuPlatform>(manager));
    // There is a chat exactly when the link has a connection; tick relies on this when it calls
    // chat without a test.
    if (IConnection* shared = link->connection()) chat = std::make_unique<SceneChat>(shared);
    if (newWorld) {
        const Vec3 eye = camera.getPosition();
        const int32_t ground =
            terrain->groundBelow(static_cast<int32_t>(eye.x), static_cast<int32_t>(eye.y), static_cast<int32_t>(eye.z));
        // Ground at height 64 puts the body at 69. The camera must follow before the herd is
        // spawned, since the herd is given the camera's position.
        body.position = Vec3(eye.x, static_cast<float>(ground + 5), eye.z);
        movement->follow();
        if (spawnHerd) world.spawnHerd(camera.getPosition());
    }
    shiftHeld = false;
    // A press still down from the screen before does nothing until it is released.
    pressReady = false;
}

LandscapeScene::~LandscapeScene() {
    // This saves when the game quits from the pause menu, which only sets quitRequested. It comes
    // first because saving needs the link, the camera and the HUD.
    if (!savedOnLeaving) saveWorld();
    chat.reset();
    pause.reset();
    inputScheme.reset();
    animals.reset();
    cartView.reset();
    movement.reset();
    // The link takes the world with it, so the chat, animals, carts and movement that point into
    // it go before. The renderer goes after, being registered with the terrain as an observer.
    link.reset();
    hud.reset();
    renderer.reset();
    nearBlocks.clear();
}

void LandscapeScene::saveWorld() {
    link->save(camera.getPosition(), ticks());
    showSaveFailure();
    // A new world gets its slot's name when it is first written.
    if (hotbarFile.empty() && !link->connection() && slotExists(worldIndex)) hotbarFile = worldFileName(worldIndex);
    // Nothing is written without a file name, as in a new world that never reached its slot, or
    // when the hotbar equals the one last saved.
    if (hotbarFile.empty() || hotbar == savedHotbar) return;
    if (saveHotbar(hotbarFile, hotbar)) {
        // Updated only on success, so a failed write is tried again at the next save.
        savedHotbar = hotbar;
    } else {
        std::printf("Hotbar not saved: could not write %s%s (%s)\n", hotbarFile.c_str(), HOTBAR_SUFFIX,
                    std::strerror(errno));
        std::fflush(stdout);
    }
}

void LandscapeScene::showNotice(const std::string& text, uint32_t durationMs) {
    hud->showNotice(text, ticks(), durationMs);
}

void LandscapeScene::resized() {
    camera.updateProjection();
    // The HUD is resized before the input scheme, which lays out its controls by the HUD's scale.
    hud->resize(scrW, scrH);
    inputScheme->resize(scrW, scrH, static_cast<int32_t>(hud->getScale()));
    pause->resized();
    if (chat) chat->resized();
}

void LandscapeScene::showSaveFailure() {
    const std::string& failure = link->world().getKeeper().failureMessage();
    if (!failure.empty()) hud->showNotice(failure, ticks());
}

// Carries out what the pause menu answered. After LeaveWorld the scene may already be gone, so
// callers must not touch it once this returns.
bool LandscapeScene::followPause(int outcome) {
    switch (static_cast<PauseOutcome>(outcome)) {
        case PauseOutcome::None: return pause->isOpen();
        case PauseOutcome::Opened: releaseInput(); return true;
        case PauseOutcome::Resumed:
            grabInput();
            // A picker key held while resuming must be let go before it opens the picker.
            pickerKeyWaits = true;
            // The click that pressed Resume is no dig.
            clickReady = false;
            return true;
        case PauseOutcome::LeaveWorld:
            saveWorld();
            // Set before setState, because replacing this state runs the destructor, which would
            // save a second time.
            savedOnLeaving = true;
            if (manager) manager->setState(makeMenu(manager, MenuMode::Default));
            return true;
        case PauseOutcome::QuitGame:
            // The scene saves the world when the game ends and deletes it.
            quitRequested = true;
            return true;
    }
    return false;
}

void LandscapeScene::handleText(const std::string& typed, const std::vector<EditKey>& edits) {
    if (chat && !pause->isOpen() && !pickerOpen) chat->press(typed, edits, ticks());
}

bool LandscapeScene::takesText() const { return chat && chat->takesText(); }

void LandscapeScene::handleKeys(const KeyFlags& keys, int32_t, uint32_t) {
    // The chat line keeps Escape (and Tab, for the player list) to itself.
    followPause(static_cast<int>(pause->handleKeys(chat ? chat->playKeys(keys) : keys)));
}

void LandscapeScene::handleActions(const HeldActions& heldNow, uint32_t frameMs) {
    if (pause->isOpen()) return;
    // While the chat line is open play stands down; an action still held
    // when it closes acts only once released (the Enter that sent opens
    // no picker).
    HeldActions held = heldNow;
    const bool typing = chat && chat->takesText();
    // The line may have closed in this frame's key presses, its Enter still down.
    const bool closing = typingBefore && !typing;
    typingBefore = typing;
    // Suppose Enter both sends the line and opens the picker. In the frame that closes the line it
    // is still down, so it is marked in heldInChat and masked; it stays masked in later frames
    // until it is released, and the next press counts as new.
    for (size_t a = 0; a < held.held.size(); ++a) {
        if ((typing || closing) && held.held[a]) heldInChat.held[a] = 1;
        if (!held.held[a]) heldInChat.held[a] = 0;
        if (typing || heldInChat.held[a]) held.held[a] = 0;
    }
    if (typing) {
        // Everything is masked while typing, so this records no action as held.
        lastHeld = held;
        return;
    }
    // Every key of play reaches the scene here, as the bindings name it;
    // the chat line and the player list keep their own keys (ChatKeys.h).
    shiftHeld = held[Action::Sneak];
    // The earlier frame's actions are copied before lastHeld is overwritten, as pressed compares
    // the two.
    const HeldActions before = lastHeld;
    lastHeld = held;
    // Slots, the HUD and flying act on the frame their key goes down.
    auto pressed = [&](Action a) { return held[a] && !before[a]; };
    // The amounts grow with the frame's length, so speed does not hang on the frame rate: 16 ms
    // gives 240 for walking and 160 for turning.
    const float walkAmount = static_cast<float>(frameMs) * 15.0f;
    const float turnAmount = static_cast<float>(frameMs) * 10.0f;
    if (held[Action::Left]) movement->strafe(-1, walkAmount, shiftHeld);
    if (held[Action::Right]) movement->strafe(+1, walkAmount, shiftHeld);
    if (held[Action::Forward]) movement->walk(+1, walkAmount, shiftHeld);
    if (held[Action::Back]) movement->walk(-1, walkAmount, shiftHeld);
    // The signs differ by kind: left is +1 for a turn but -1 for a strafe, as with the on-screen
    // sticks.
    if (held[Action::TurnLeft]) movement->turn(+1, turnAmount);
    if (held[Action::TurnRight]) movement->turn(-1, turnAmount);

    for (int32_t slot = 0; slot < HOTBAR_SLOTS; ++slot) {
        // This needs the slot actions to follow Slot1 in order, one for each hotbar slot.
        const auto action = static_cast<Action>(int32_t(Action::Slot1) + slot);
        if (pressed(action)) takeSlot(slot);
    }
    if (held[Action::Menu]) {
        openMenu();
        // The state may have been replaced, so nothing below may run.
        return;
    }
    if (pressed(Action::Hud)) hud->toggleVisible();
    const bool pickerKey = held[Action::Picker];
    if (!pickerKey) pickerKeyWaits = false;
    // The key is read as held, not as newly pressed, and a frame that opens the picker takes
    // neither jump nor flying.
    if (pickerKey && !pickerKeyWaits) {
        openPicker();
        releaseInput();
    } else {
        if (held[Action::Jump]) movement->jump(false);
        if (pressed(Action::Fly)) movement->toggleFlying();
    }
}

// The pause menu, the chat line, the picker and play are asked in that order, and the first one
// active takes the whole mouse input. Looking around therefore happens only in play.
void LandscapeScene::handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) {
    if (pause->isOpen()) {
        // One press per click, as in the menus.
        if (buttons.left && clickReady) {
            clickReady = false;
            int32_t x = -1, y = -1;
            pointerPosition(x, y);
            followPause(static_cast<int>(pause->press(x, y)));
        } else if (!buttons.left) {
            clickReady = true;
        }
        return;
    }
    if (chat && chat->takesText()) {
        // Typing: the mouse neither looks nor acts, and a button held on
        // acts only after it was let go.
        clickReady = !(buttons.left || buttons.right);
        // Tracked even while typing, so a middle button held as the line closes does not pick a
        // block.
        middleWasDown = buttons.middle != 0;
        return;
    }
    if (pickerOpen && !pickerChosen) {
        // Holding the button and moving onto an item chooses it too, as clickReady is not asked.
        if (buttons.left) {
            int32_t x = 0, y = 0;
            pointerPosition(x, y);
            pickItem(x, y);
            // The click that chose an item must not dig once the picker has closed.
            clickReady = false;
        } else {
            clickReady = true;
        }
    } else {
        // The wheel turned towards the player steps right along the hotbar.
        if (wheel != 0) takeSlot(hotbar.held + (wheel > 0 ? -1 : 1));
        if (buttons.middle && !middleWasDown) pickBlock();
        middleWasDown = buttons.middle != 0;
        if (buttons.left || buttons.right) {
            if (clickReady) {
                // With both buttons down the left one wins and digs.
                digMode = buttons.left != 0;
                // Used up before the animal test, so a hit on an animal costs the click as well.
                clickReady = false;
                // An animal in front of the block takes the hit, and this frame has no look.
                if (hitAnimal(scrW / 2, scrH / 2)) return;
                doAction();
            }
        } else {
            clickReady = true;
        }
        movement->look(dx, dy, frameMs);
    }
    // Closes the picker in the same call that chose the item.
    if (pickerChosen && pickerOpen) pickerOpen = false;
}

void LandscapeScene::handlePress(int32_t x, int32_t y, uint32_t frameMs) {
    if (!pressReady) return;
    if (pause->isOpen()) {
        // The menu takes one press, then waits for a release.
        pressReady = false;
        followPause(static_cast<int>(pause->press(x, y)));
        return;
    }
    // An animal under the press takes it before any control, once per press. Otherwise pressReady
    // stays set, because a held stick has to reach the scheme on every call.
    if (hitAnimal(x, y)) {
        pressReady = false;
        return;
    }
    inputScheme->press(x, y, frameMs);
}

void LandscapeScene::handleRelease() {
    inputScheme->release();
    pressReady = true;
}

void LandscapeScene::tick(uint32_t frameMs) {
    clearFrame();
    camera.updateView();
    loadMatrices(camera);
    IConnection* const shared = link->connection();
    // With the menu closed both the body and the world run; while it is open, pausedPlay decides
    // by whether the world is shared.
    const PausedPlay play = pause->isOpen() ? pausedPlay(shared != nullptr) : PausedPlay{true, true};
    if (play.bodyMoves) movement->update(frameMs, shiftHeld);
    const Vec3 forward = camera.getForward();
    // Rounding can push forward.y just past 1, where asin would give NaN, so it is clamped first.
    if (shared) shared->look(camera.getYaw(), std::asin(std::max(-1.0f, std::min(1.0f, forward.y))));
    // When the world stands still the link is not ticked at all, and no save counts as attempted.
    const bool saveAttempted = play.worldRuns && link->tick(frameMs, ticks(), body);
    if (shared) {
        const std::string lost = shared->lostBecause();
        if (!lost.empty()) {
            leaveForMenu(lost);
            // leaveForMenu may have replaced this state, so the frame ends without drawing.
            return;
        }
        // Taken before the near blocks are gathered, so the pick starts from the place the player
        // was put.
        if (const std::optional<Vec3> back = shared->takePlacement()) placePlayer(*back);
        chat->hear(ticks());
    }
    updateNearBlocks();
    // The block picked here serves doAction, pickBlock and the animal test until the next tick.
    // The centre is cut to a whole pixel: a width of 855 gives 427.
    renderer->pick(nearBlocks, std::trunc(scrW / 2.0f), std::trunc(scrH / 2.0f));
    const float daylight = link->world().getDaylight();
    if (renderer->draw(daylight)) hud->setDaylight(daylight);
    cartView->draw(daylight);
    figures->draw(shared ? shared->others() : std::vector<OtherPlayer>(), daylight);
    hud->setPickerName(pickerOpen ? pointedItemName() : std::string());
    hud->draw(pickerOpen);
    if (chat) chat->draw(scrW, scrH, ticks());
    pause->draw();
    // The HUD has already been drawn, so the notice shows from the next tick on.
    if (saveAttempted) showSaveFailure();
}

// Keeps the blocks that the pick at the screen's centre looks through. They are gathered again
// after a move, a turn or an edit by the player, and on every frame while the list is empty.
void LandscapeScene::updateNearBlocks() {
    const Vec3 pos = camera.getPosition();
    const Vec3 dir = camera.getForward();
    // Exact compares: any movement at all asks for a new candidate list.
    if (!nearBlocks.empty() && pos.x == nearBlocksPos.x && pos.y == nearBlocksPos.y && pos.z == nearBlocksPos.z &&
        dir.x == nearBlocksDir.x && dir.y == nearBlocksDir.y && dir.z == nearBlocksDir.z && !nearBlocksDirty) {
        return;
    }
    nearBlocksPos = pos;
    nearBlocksDir = dir;
    nearBlocks.clear();
    link->world().getTerrain().collectNearBlocks(pos, dir, pickRadius, nearBlocks);
    nearBlocksDirty = false;
}

void LandscapeScene::openPicker() {
    pickerOpen = true;
    // Open and not chosen waits for a choice; open and chosen lasts until handleMouse or the
    // scheme's release closes the picker.
    pickerChosen = false;
}

void LandscapeScene::closePicker() {
    pickerOpen = false;
    pickerChosen = false;
}

void LandscapeScene::pickItem(int32_t x, int32_t y) {
    const int32_t item = pickerItemAt(x, y, scrW, scrH, hud->getScale());
    // A click beside the items leaves the picker open.
    if (item == NO_PICKER_ITEM) return;
    hotbar.fill(item);
    pickerChosen = true;
    hud->showHotbar(hotbar);
    // Takes back the input that handleActions released when it opened the picker.
    grabInput();
}

void LandscapeScene::doAction() {
    const BlockPos* selected = renderer->getSelected();
    if (!selected) return;
    // Copied because the pointer belongs to the renderer, which observes the terrain that the
    // action may change.
    const BlockPos t = *selected;
    const int32_t face = renderer->getSelectedFace();
    if (digMode) {
        link->dig(body, t, face, ticks());
    } else {
        // A right click on a door leaves the door item in the hand.
        uint8_t item = hotbar.heldItem();
        link->put(body, t, face, item, ticks());
        // put can change the item passed to it; the hotbar is touched only when it did.
        if (item != hotbar.heldItem()) {
            hotbar.fill(item);
            hud->showHotbar(hotbar);
        }
    }
    // The link was given the body, so the camera is brought after it in case the action moved it.
    movement->follow();
    // An edit without any movement would otherwise leave the old block list in use.
    nearBlocksDirty = true;
}

std::string LandscapeScene::pointedItemName() const {
    int32_t x = -1, y = -1;
    pointerPosition(x, y);
    const int32_t item = pickerItemAt(x, y, scrW, scrH, hud->getScale());
    return item == NO_PICKER_ITEM ? std::string() : itemName(item);
}

void LandscapeScene::takeSlot(int32_t slot) {
    // Wraps at both ends. With 9 slots, -1 becomes (-1 + 9) % 9 = 8 and 9 becomes 0; the inner
    // addition is needed because % keeps the sign of a negative slot.
    hotbar.take((slot % HOTBAR_SLOTS + HOTBAR_SLOTS) % HOTBAR_SLOTS);
    hud->showHotbar(hotbar);
}

void LandscapeScene::pickBlock() {
    const BlockPos* selected = renderer->getSelected();
    if (!selected) return;
    const std::optional<int32_t> item =
        itemAt(link->world().getTerrain(), link->world().getRails(), *selected, renderer->getSelectedFace());
    // Some selections yield no item, and the hand then stays as it was.
    if (!item) return;
    hotbar.fill(*item);
    hud->showHotbar(hotbar);
}

void LandscapeScene::openMenu() {
    saveWorld();
    // Must precede setState, or the destructor would save again.
    savedOnLeaving = true;
    manager->setState(makeMenu(manager, MenuMode::FromPlay));
}

void LandscapeScene::leaveForMenu(const std::string& why) {
    std::printf("%s\n", why.c_str());
    std::fflush(stdout);
    lostReason = why;
    // Nothing is saved here, and this keeps the destructor from saving either.
    savedOnLeaving = true;
    // Without a manager the scene stays alive and keeps the reason in lostReason.
    if (!manager) return;
    releaseInput();
    manager->setState(makeMenu(manager, MenuMode::Default, why));
}

void LandscapeScene::placePlayer(const Vec3& p) {
    // Put back by the world's owner: a ride ends there too.
    body.riding = false;
    body.position = p;
    movement->follow();
}

Terrain& LandscapeScene::getTerrain() { return link->world().getTerrain(); }

RailManager& LandscapeScene::getRails() { return link->world().getRails(); }

AnimalHerd& LandscapeScene::getHerd() { return link->world().getHerd(); }

TntManager& LandscapeScene::getExplosives() { return link->world().getExplosives(); }

WorldKeeper& LandscapeScene::getKeeper() { return link->world().getKeeper(); }

bool LandscapeScene::hitAnimal(int32_t x, int32_t y) {
    // The distance of the selected block is the limit, so a block shields the animals behind it. A
    // negative result means no hit.
    const int32_t hit = animals->hitTest(x, y, scrH, selectedBlockDistance());
    if (hit < 0) return false;
    link->hitAnimal(hit);
    return true;
}

float LandscapeScene::selectedBlockDistance() const {
    const BlockPos* selected = renderer->getSelected();
    // With no block selected, nothing limits the reach of the animal test here.
    if (!selected) return FLT_MAX;
    const Vec3 corner(static_cast<float>(selected->x), static_cast<float>(selected->y),
                      static_cast<float>(selected->z));
    // Measured to the block's lowest corner, not to the face looked at: from an eye at 13, 64, 14
    // the block at 10, 64, 10 is 5 away.
    return (corner - camera.getPosition()).length();
}

void LandscapeScene::burst(const BurstCloud& cloud) { renderer->addBurst(cloud); }

void LandscapeScene::sound(SoundId id) {
    // The setting is applied here for sounds that come through the scene; PlayerControl was handed
    // it separately in buildWorld.
    if (settings.soundOn()) playSound(id);
}

void LandscapeScene::swing() { hud->startSwing(); }

void LandscapeScene::put() { hud->startPut(); }

}  // namespace kw
