/*
 * Turns input into screen changes and worlds: keys and presses become a MenuAction for the top
 * screen, and the MenuStep it answers goes through apply, which alters the stack, parks a world to
 * enter or asks to quit. The screens share one context, whose screen batch serves both drawing and
 * hit-testing, so a screen that comes to the top has to be built again before it can be seen or
 * pressed. A parked world is entered from tick, after a frame of loading text.
 */
#include "States/MenuState.h"

#include <utility>

#include "Core/Files.h"
#include "Core/SettingsFiles.h"
#include "Framework/AppGlobals.h"
#include "Framework/Pointer.h"
#include "Framework/Sound.h"
#include "Framework/StateManager.h"
#include "States/Menu/GameMenuPlatform.h"
#include "States/Menu/MenuTexts.h"
#include "World/Terrain.h"
#include "World/WorldSlots.h"

namespace kw {

MenuState::MenuState(StateManager* manager, MenuMode mode)
    : MenuState(mode, std::make_unique<GameMenuPlatform>(manager), &manager->getSettings(),
                &manager->getKeyBindings()) {}

// The context takes *platform, not the parameter, which is empty once moved from. This relies on
// platform being declared before context, since members are initialised in declaration order.
// settings must not be null; bindings may be.
MenuState::MenuState(MenuMode mode, std::unique_ptr<IMenuPlatform> platform_, GameSettings* settings,
                     KeyBindings* bindings)
    : platform(std::move(platform_)), context(*settings, *platform, bindings) {
    platform->beginMenu(orthoCamera);
    // Every file there is, even before the first pack is chosen: the
    // settings are stored whole, and must not lose what the files hold.
    loadSettings(*settings);
    language = settings->ui.language;
    guiScale = settings->ui.guiScale;
    if (fileExists(TEXMAP_SETTINGS_FILE)) {
        platform->selectTexturePack(settings->texturePack);
        pushScreen(makeMainScreen(mode));
    } else {
        // No pack has been chosen yet, so this screen stands alone at the bottom and mode goes
        // unused: its Home step makes apply put a main screen in Default mode in its place.
        pushScreen(makeTexturePackScreen());
    }
}

MenuState::~MenuState() = default;

void MenuState::showPlayEnded(const std::string& text) {
    context.setNotice(text);
    if (getScreen() == MenuScreenId::Main) screens.back()->build(context);
}

// Only the top screen is laid out again; one below it is built when a step uncovers it.
void MenuState::resized() {
    orthoCamera = OrthoCamera();
    platform->beginMenu(orthoCamera);
    screens.back()->build(context);
}

MenuScreenId MenuState::getScreen() const { return screens.back()->id(); }

void MenuState::pushScreen(std::unique_ptr<MenuScreen> screen) {
    screens.push_back(std::move(screen));
    screens.back()->build(context);
}

void MenuState::handleText(const std::string& typed, const std::vector<EditKey>& edits) {
    if (entering) return;
    apply(screens.back()->text(typed, edits, context));
}

bool MenuState::handleKeyPress(int32_t key) {
    if (entering || !screens.back()->takesKeyPress()) return false;
    // The key stays down a few frames: it must not press a button as well.
    keys.reset(keys.getHighlight());
    apply(screens.back()->keyPress(key, context));
    return true;
}

bool MenuState::takesText() const { return !entering && screens.back()->takesText(); }

void MenuState::handleKeys(const KeyFlags& held, int32_t, uint32_t) {
    if (entering) return;
    if (screens.back()->ownsKeys()) return apply(screens.back()->formKeys(keys.handle(held, {}), context));
    const MenuKeyAnswer answer = keys.handle(held, buttonActionsInOrder(context.getScreenBatch()));
    if (answer.escape) return escape();
    if (answer.pressed != MenuAction::None) {
        if (context.getSettings().soundOn()) playSound(SoundId::Fall);
        return runAction(answer.pressed);
    }
    apply(screens.back()->key(held, context));
}

void MenuState::escape() {
    if (getScreen() == MenuScreenId::Main || screens.size() == 1) {
        quitRequested = true;
        return;
    }
    // Running the action through press lets the screen do what its own button does. The worlds
    // screen, for example, has a BackToMain button; its press answers Back and one screen is
    // popped. A screen with none of the three is popped without being asked.
    for (MenuAction back : {MenuAction::Back, MenuAction::BackToMain, MenuAction::KeepWorld})
        if (context.getScreenBatch().findNamed(menuActionName(back))) return runAction(back);
    apply(MenuStep::back());
}

void MenuState::handleMouse(int32_t, int32_t, int32_t, const MouseButtons& buttons, uint32_t frameMs) {
    if (!buttons.left) {
        pressReady = true;
        return;
    }
    // handlePress takes -1 for no pointer: it drops such a press and leaves the next one armed.
    int32_t mouseX = -1, mouseY = -1;
    pointerPosition(mouseX, mouseY);
    handlePress(mouseX, mouseY, frameMs);
}

void MenuState::handlePress(int32_t x, int32_t y, uint32_t) {
    if (!pressReady || x == -1 || y == -1) return;
    // Disarmed even when no button is hit, so dragging a held mouse button onto a menu button does
    // not press it.
    pressReady = false;
    const MenuAction action = menuActionNamed(context.getScreenBatch().hitTest(x, y));
    if (action != MenuAction::None && context.getSettings().soundOn()) playSound(SoundId::Fall);
    runAction(action);
}

void MenuState::runAction(MenuAction action) { apply(screens.back()->press(action, context)); }

void MenuState::apply(MenuStep step) {
    using Kind = MenuStep::Kind;
    // Another screen comes: no button is highlighted, and held keys wait.
    if (step.kind != Kind::Stay && step.kind != Kind::Rebuild) keys.reset(-1);
    switch (step.kind) {
        case Kind::Stay: return;
        case Kind::Rebuild: break;
        case Kind::Push: screens.push_back(std::move(step.next)); break;
        case Kind::Replace: screens.back() = std::move(step.next); break;
        case Kind::Back:
            // With three screens open Back leaves two; with one there is nothing to uncover, so it
            // ends at the main screen as Home does.
            if (screens.size() > 1) {
                screens.pop_back();
                break;
            }
            [[fallthrough]];
        case Kind::Home:
            // The main screen at the bottom stays as it was, its slogan swaying on.
            screens.erase(screens.begin() + 1, screens.end());
            if (screens.back()->id() != MenuScreenId::Main) screens.back() = makeMainScreen(MenuMode::Default);
            break;
        // The stack stays as it is and nothing is built: while entering is set, the key and text
        // handlers return early and tick draws the loading text instead.
        case Kind::Enter:
            entering = step.entry;
            loadingShown = false;
            return;
        case Kind::QuickStart:
            // Like every way into play, this takes the pointer back for mouse look.
            platform->enterNewWorld(static_cast<int32_t>(platform->calendarSeconds()), TERRAIN_NOISE,
                                    context.getChoices().serverFlag, true);
            return;
        case Kind::Quit: quitRequested = true; return;
    }
    screens.back()->build(context);
}

void MenuState::tick(uint32_t) {
    // The world is entered in the frame after its loading text was shown.
    if (entering && loadingShown) return enterWorld();
    // The first tick after an Enter step stops here and sets loadingShown; the second passes the
    // test above. With the two tests swapped, the text would be drawn again each frame and the
    // world never entered.
    if (entering) {
        drawLoadingText();
        loadingShown = true;
        return;
    }
    platform->drawScreen(context.getScreenBatch());
    screens.back()->drawOverlay(context);
    drawHighlight(context.getScreenBatch(), keys.getHighlight(), *platform);
}

// Starts from the Connect wording and overrides it for the other purposes. A new or saved world
// with the server flag set shows the connecting text without an address, while a time-lapse
// ignores the flag.
void MenuState::drawLoadingText() {
    // The address of a server this game would offer is never known: the text ends there.
    const std::string connecting = std::string(menuText("Connect client to")) + " ";
    const bool server = context.getChoices().serverFlag;
    std::string text = connecting + context.getChoices().join.address;
    if (*entering == MemoryPurpose::NewWorld) text = server ? connecting : menuText("Generating new world");
    if (*entering == MemoryPurpose::LoadWorld) text = server ? connecting : menuText("Loading world");
    if (*entering == MemoryPurpose::Timelapse) text = menuText("Loading world");
    FontSpriteCache& batch = context.getScreenBatch();
    batch.clear();
    batch.addText(0, 0, text, 1.0f, true);
    platform->drawScreen(batch);
}

// Needs entering to hold a value, which tick checks before calling.
void MenuState::enterWorld() {
    const MenuChoices& choices = context.getChoices();
    switch (*entering) {
        case MemoryPurpose::NewWorld:
            platform->enterNewWorld(static_cast<int32_t>(platform->calendarSeconds()), choices.terrainSource,
                                    choices.serverFlag, true);
            break;
        case MemoryPurpose::LoadWorld:
            platform->enterSavedWorld(worldFileName(choices.selectedSlot), choices.serverFlag);
            break;
        case MemoryPurpose::Timelapse: platform->enterTimelapse(worldFileName(choices.selectedSlot)); break;
        case MemoryPurpose::Connect: platform->enterServer(choices.join); break;
    }
}

}  // namespace kw
