// The base of the on-screen input schemes: presses at window positions
// (origin top left) turned into walking, looking, jumping, the picker, the
// menu and clicks on the world. The base owns the order in which a press is
// offered to the controls and the arming (no press counts before the first
// release, and a jump waits for its release); each scheme supplies its
// walking, looking, tap and release controls.
//
// Schemes own nothing: the scene (through IScenePresses), the player control and
// the camera are the scene's. The frame never delivers presses today, so the
// stick and drag arithmetic is kept minimal.
#pragma once

#include <cstdint>

namespace kw {

class Camera;
class IScenePresses;
class PlayerControl;

// A press within DOUBLE_JUMP_MS of the previous jump press toggles flying.
constexpr uint32_t DOUBLE_JUMP_MS = 200;

struct PressArea {
    int32_t x = 0, y = 0, w = 0, h = 0;  // top-left corner and size
    bool contains(int32_t px, int32_t py) const { return px >= x && px < x + w && py >= y && py < y + h; }
    int32_t centreX() const { return x + w / 2; }
    int32_t centreY() const { return y + h / 2; }
};

// Where the controls sit for a window size and HUD scale. mirrored swaps
// the sides of the two sticks (and of the jump and dig toggle buttons).
struct InputLayout {
    PressArea moveStick, lookStick, jump, digToggle, menu, picker;
    // The pad: strafe left, strafe right, forward, back.
    PressArea pad[4];
};
InputLayout layoutInput(int32_t width, int32_t height, int32_t scale, bool mirrored);

class InputMethod {
public:
    InputMethod(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera, bool mirrored = false);
    virtual ~InputMethod() = default;
    InputMethod(const InputMethod&) = delete;
    InputMethod& operator=(const InputMethod&) = delete;

    // The same dispatch in every scheme; a press that opens the menu ends
    // the scene, so nothing runs after it.
    virtual void press(int32_t x, int32_t y, uint32_t frameMs);
    virtual void release();
    virtual bool releaseAction() = 0;
    virtual bool moveInput(int32_t x, int32_t y, uint32_t frameMs) = 0;
    virtual bool lookInput(int32_t x, int32_t y) = 0;
    virtual void tapInput(int32_t x, int32_t y) = 0;

    bool isArmed() const { return armed; }
    // The sticks and buttons laid out again for a window of this size.
    void resize(int32_t width, int32_t height, int32_t hudScale);
    const InputLayout& getLayout() const { return layout; }

protected:
    bool stickHeld() const { return moveHeld || lookHeld; }
    bool onStick(int32_t x, int32_t y) const {
        return layout.moveStick.contains(x, y) || layout.lookStick.contains(x, y);
    }
    // Walking by the move stick; true when it took the press.
    bool stickMove(int32_t x, int32_t y, uint32_t frameMs);
    // Turning and pitching by the look stick, or the dig/place toggle.
    bool stickLook(int32_t x, int32_t y);
    void recordPress(int32_t x, int32_t y);

    IScenePresses* scene;
    PlayerControl* movement;
    Camera* camera;
    int32_t hudScale;
    bool mirrored;
    float stickGain;
    InputLayout layout;
    bool moveHeld = false;
    bool lookHeld = false;
    int32_t pressX = -1, pressY = -1;

private:
    bool armed = false;
    bool jumpedBefore = false;
    uint32_t lastJump = 0;
};

}  // namespace kw
