// One menu screen: it lays out its own sprites, answers a press on one of
// its buttons, a key and typed text, and tells the menu what comes next
// through a MenuStep. Whatever a screen keeps between presses is its own;
// what later screens need goes into the context's choices.
#pragma once

#include <memory>
#include <string>

#include <vector>

#include "Framework/Input.h"
#include "Framework/TextField.h"
#include "States/Menu/MenuAction.h"
#include "States/Menu/MenuContext.h"
#include "States/Menu/MenuKeys.h"
#include "States/Menu/MenuScreens.h"

namespace kw {

class MenuScreen;

// A screen's answer: what the menu does after a press, a key or text.
struct MenuStep {
    enum class Kind {
        Stay,        // nothing to show anew
        Rebuild,     // the same screen, built again with what changed
        Push,        // next opens over this screen
        Replace,     // next takes this screen's place
        Back,        // this screen closes; the one below is built again
        Home,        // the main screen, with nothing left above it
        Enter,       // the world of entry, after a frame of loading text
        QuickStart,  // a noise world at once
        Quit,
    };

    static MenuStep stay() { return MenuStep(Kind::Stay); }
    static MenuStep rebuild() { return MenuStep(Kind::Rebuild); }
    static MenuStep push(std::unique_ptr<MenuScreen> screen);
    static MenuStep replace(std::unique_ptr<MenuScreen> screen);
    static MenuStep back() { return MenuStep(Kind::Back); }
    static MenuStep home() { return MenuStep(Kind::Home); }
    static MenuStep enter(MemoryPurpose purpose);
    static MenuStep quickStart() { return MenuStep(Kind::QuickStart); }
    static MenuStep quit() { return MenuStep(Kind::Quit); }

    Kind kind;
    std::unique_ptr<MenuScreen> next;              // Push and Replace
    MemoryPurpose entry = MemoryPurpose::Connect;  // Enter

private:
    explicit MenuStep(Kind kind) : kind(kind) {}
};

class MenuScreen {
public:
    virtual ~MenuScreen() = default;
    virtual MenuScreenId id() const = 0;
    // Replaces both of the context's batches with this screen.
    virtual void build(MenuContext& menu) = 0;
    // A press on the button of action (None: on no button).
    virtual MenuStep press(MenuAction action, MenuContext& menu) = 0;
    // The keys held this frame. Space starts a noise world from any screen
    // that does not take typing.
    virtual MenuStep key(const KeyFlags& keys, MenuContext& menu);
    // A screen that answers Up, Down, Enter and Escape itself (a form)
    // gets their presses here instead of the menu's button highlight.
    virtual bool ownsKeys() const { return false; }
    virtual MenuStep formKeys(const MenuKeyAnswer& answer, MenuContext& menu);
    // Text typed and editing keys, one press at a time; true from takesText
    // while a field of the screen has the focus.
    virtual bool takesText() const { return false; }
    virtual MenuStep text(const std::string& typed, const std::vector<EditKey>& edits, MenuContext& menu);
    // True while the screen wants the next key press as it comes (a key
    // being bound); keyPress then gets it, Escape too, and nothing else does.
    virtual bool takesKeyPress() const { return false; }
    virtual MenuStep keyPress(int32_t key, MenuContext& menu);
    // Draws over the screen batch each frame; most screens have nothing there.
    virtual void drawOverlay(MenuContext& menu);
};

}  // namespace kw
