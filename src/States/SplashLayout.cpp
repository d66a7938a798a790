#include "States/SplashLayout.h"

#include "Framework/SpriteBatch.h"

namespace kw {

void buildSplashCredit(SpriteCache& batch) { batch.addText(0, 0, SPLASH_CREDIT, 1.0f, true); }

void buildTitleScreen(SpriteCache& batch, int32_t scrW, int32_t scrH, int32_t language) {
    batch.clear();
    // Cell row 2, column 3; the last column and row may run past the edge.
    for (int32_t x = 0; x < scrW; x += 32)
        for (int32_t y = 0; y < scrH; y += 32) batch.addSprite(Sprite(x, y, 32, 32, 0.1875f, 0.25f, 0.125f, 0.1875f));
    batch.addText(0, 0, "Kwaderholm", 4.0f, true);
    batch.addText(scrW / 2 - 80, scrH / 2 - 50, language == 0 ? "Tap to start" : "Tippe zum Starten", 1.0f, false);
}

}  // namespace kw
