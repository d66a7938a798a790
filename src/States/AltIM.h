// The drag scheme: walking by the move stick, or with the pad by four
// buttons; looking by dragging anywhere else. Holding still digs at the
// press (started after HOLD_MS, done after twice that), a short tap places.
#pragma once

#include "States/InputMethod.h"

namespace kw {

constexpr uint32_t HOLD_MS = 300;
// A drag longer than this (in pixels, either axis) is looking, not a tap.
constexpr int32_t TAP_SLACK = 20;

class AltIM : public InputMethod {
public:
    AltIM(IScenePresses* scene, int32_t hudScale, PlayerControl* movement, Camera* camera, bool pad);
    ~AltIM() override = default;

    bool releaseAction() override;
    bool moveInput(int32_t x, int32_t y, uint32_t frameMs) override;
    bool lookInput(int32_t x, int32_t y) override;
    void tapInput(int32_t x, int32_t y) override;

    bool hasPad() const { return pad; }

private:
    bool dragIsTap() const { return dragged < TAP_SLACK; }

    bool pad;
    bool dragging = false;
    int32_t startX = 0, startY = 0;
    int32_t lastX = 0, lastY = 0;
    int32_t dragged = 0;
    uint32_t dragStart = 0;
    uint32_t lastHoldDig = 0;
    bool holdDigDone = false;
};

}  // namespace kw
