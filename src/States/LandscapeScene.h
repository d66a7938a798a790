// Play in a world. The scene owns the world and everything living in it
// (terrain, rails and cart, the player's movement, the world renderer) and
// the player's eye; each frame it turns keys and mouse into movement,
// clicks and the item picker, updates the moving parts and draws in a fixed
// order. What a click does to the world lives in WorldEdit, the picker's
// areas in PickerLayout, walking and falling in Movement, when and where the
// world is written in WorldKeeper: the scene only wires them together.
//
// Escape opens the pause screen (PauseMenu) over the view: Resume, Leave
// world, Quit game. Every other key is an action of the bindings
// (KeyBindings): the hotbar's slots, walking, the picker and the rest.
// The mouse wheel steps through the hotbar, the middle button picks the
// block under the crosshair into the held slot. In play with others,
// SceneChat adds the chat line and the player list; while the chat line is
// open, the play keys stand down.
//
// The world is saved when play ends, whichever way: on `o` or Leave world
// before the menu appears, and otherwise when the scene is destroyed (Quit
// game, closing the window); also every five minutes while it changes.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Core/GameSettings.h"
#include "Core/Vec.h"
#include "Framework/Camera.h"
#include "Framework/State.h"
#include "States/ScenePresses.h"
#include "World/Hotbar.h"
#include "World/IWorldEvents.h"
#include "World/IWorldLink.h"
#include "World/PlayerBody.h"

namespace kw {

class AnimalHerd;
class AnimalManager;
class CartView;
class HudRenderer;
class InputMethod;
class LandscapeRenderer;
class WorldSimulation;
class PlayerControl;
class RailManager;
class StateManager;
class Terrain;
class TntManager;
class PlayerFigures;
class JoinedLabels;
class IWorldLink;
class WorldKeeper;
class PauseMenu;
class SceneChat;

// Both mouse buttons were up since the last click; one click, one action.
// Process-wide: it keeps its value from one scene to the next.
extern bool clickReady;

class LandscapeScene : public State, public IScenePresses, private IWorldEvents {
public:
    // A new world of the terrain source, generated from seed, played with `settings`.
    LandscapeScene(int32_t seed, StateManager* manager, int32_t source, bool server, const GameSettings& settings);
    // A world played on a server, through its link (connected, the world downloaded).
    LandscapeScene(std::unique_ptr<IWorldLink> link, StateManager* manager, const GameSettings& settings);
    // The saved world of the slot file "World%d.dump".
    LandscapeScene(const std::string& slotFileName, StateManager* manager, bool server, const GameSettings& settings);
    ~LandscapeScene() override;

    void hook() override {}
    // Escape and the pause screen's keys; play's own come as actions.
    void handleKeys(const KeyFlags& keys, int32_t modifiers, uint32_t frameMs) override;
    void handleActions(const HeldActions& held, uint32_t frameMs) override;
    void handleMouse(int32_t dx, int32_t dy, int32_t wheel, const MouseButtons& buttons, uint32_t frameMs) override;
    void handlePress(int32_t x, int32_t y, uint32_t frameMs) override;
    void handleRelease() override;
    void handleText(const std::string& typed, const std::vector<EditKey>& edits) override;
    bool takesText() const override;
    void tick(uint32_t frameMs) override;
    void showNotice(const std::string& text, uint32_t durationMs) override;
    // The view's aspect, the HUD, the input scheme's areas and the pause screen follow the window.
    void resized() override;

    // IScenePresses: what an input scheme may do.
    bool isPickerOpen() const override { return pickerOpen; }
    bool isPickerChosen() const override { return pickerChosen; }
    void openPicker() override;
    void closePicker() override;
    void pickItem(int32_t x, int32_t y) override;
    void setDigMode(bool dig) override { digMode = dig; }
    bool getDigMode() const override { return digMode; }
    void doAction() override;
    void openMenu() override;

    // Distance from the eye to the selected block's corner; FLT_MAX when none.
    float selectedBlockDistance() const;
    // A press at window pixel (x, y) that meets an animal nearer than the
    // selected block hits it.
    bool hitAnimal(int32_t x, int32_t y);

    Camera& getCamera() { return camera; }
    // Puts the player's body, and the eye with it, at p (a scripted start).
    void placePlayer(const Vec3& p);
    WorldSimulation& getWorld() { return link->world(); }
    Terrain& getTerrain();
    RailManager& getRails();
    PlayerControl& getMovement() { return *movement; }
    LandscapeRenderer& getRenderer() { return *renderer; }
    HudRenderer& getHud() { return *hud; }
    AnimalHerd& getHerd();
    TntManager& getExplosives();
    WorldKeeper& getKeeper();
    uint8_t getSelectedItem() const { return hotbar.heldItem(); }
    const Hotbar& getHotbar() const { return hotbar; }
    // The middle button: the item under the crosshair goes into the held slot.
    void pickBlock();
    int32_t getWorldIndex() const { return worldIndex; }
    // Why play on a server ended; empty while it goes on.
    const std::string& getLostReason() const { return lostReason; }
    PauseMenu& getPause() { return *pause; }

private:
    // The parts both constructors share, after the world exists.
    void buildWorld(bool newWorld, bool spawnHerd);
    // The world's link: in this process, or hosted for other players (server).
    std::unique_ptr<IWorldLink> makeLink(
        bool server, const std::function<std::unique_ptr<WorldSimulation>(IWorldEvents*)>& makeWorld);
    // Play on a server ended: the line is said and the main menu shows it.
    void leaveForMenu(const std::string& why);
    // What the pause asked for; true when the scene is gone or paused.
    bool followPause(int outcome);
    void updateNearBlocks();
    // Slot 0..8 of the hotbar held, a number beyond either end wrapping round.
    void takeSlot(int32_t slot);
    // The name of the picker's item under the pointer; "" off the items.
    std::string pointedItemName() const;
    // Writes the world as the keeper decides; once when play ends.
    void saveWorld();
    // A failed save is said on the HUD too (the keeper prints it).
    void showSaveFailure();

    // IWorldEvents: the world's effects, seen and heard.
    void burst(const BurstCloud& cloud) override;
    void sound(SoundId id) override;
    void swing() override;
    void put() override;

    // The held slot's item is the one put; a slot world keeps the hotbar beside its files.
    Hotbar hotbar;
    Hotbar savedHotbar;
    std::string hotbarFile;  // the slot world's name; empty for a world on a server
    bool pickerOpen = false;
    bool pickerChosen = false;
    bool digMode = true;
    StateManager* manager;
    const GameSettings settings;
    std::unique_ptr<InputMethod> inputScheme;
    std::unique_ptr<IWorldLink> link;
    PlayerBody body;
    std::unique_ptr<PlayerControl> movement;
    std::unique_ptr<LandscapeRenderer> renderer;
    std::unique_ptr<HudRenderer> hud;
    Vec3 nearBlocksPos;
    Vec3 nearBlocksDir;
    std::vector<BlockPos> nearBlocks;
    int32_t pickRadius = 8;  // cells around the eye a click may reach, from the view distance
    bool nearBlocksDirty = true;
    int32_t worldIndex = -1;
    BlockPos spawnPos{-1, -1, -1};
    std::unique_ptr<AnimalManager> animals;
    std::unique_ptr<CartView> cartView;
    std::unique_ptr<PlayerFigures> figures;
    std::unique_ptr<JoinedLabels> labelSources;
    std::unique_ptr<PauseMenu> pause;
    std::unique_ptr<SceneChat> chat;
    std::string lostReason;
    // "Hosting on port N" while the world is hosted, shown when play begins.
    std::string hostingLine;
    bool savedOnLeaving = false;
    bool shiftHeld = false;
    Camera camera;
    bool pressReady = false;
    bool middleWasDown = false;
    // Last frame's actions: some act only on the frame their key goes down.
    HeldActions lastHeld;
    // Actions held while the chat line was open, not released since.
    HeldActions heldInChat;
    bool typingBefore = false;
    // The Enter that pressed Resume opens no picker until it is let go.
    bool pickerKeyWaits = false;
};

}  // namespace kw
