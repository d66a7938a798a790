// The terrain screen: one button per terrain source of a new world.
#include "States/Menu/MenuTexts.h"
#include "States/MenuState.h"
#include "World/Terrain.h"

namespace kw {

namespace {

// Row i here goes with entry i of TERRAIN_SOURCES, so the two tables must keep the same order.
// Their length of 5 is repeated in showTerrain and handleTerrain.
const MenuButton TERRAIN_BUTTONS[] = {
    {LABEL_TERRAIN, nullptr, MenuAction::PerlinNoise}, {LABEL_TERRAIN + 1, nullptr, MenuAction::Random},
    {LABEL_TERRAIN + 2, nullptr, MenuAction::Flat},    {LABEL_TERRAIN + 3, nullptr, MenuAction::Sphere},
    {LABEL_PYRAMID, nullptr, MenuAction::Pyramid},
};

// In button order.
const int32_t TERRAIN_SOURCES[] = {TERRAIN_NOISE, TERRAIN_RANDOM, TERRAIN_FLAT, TERRAIN_SPHERE, TERRAIN_PYRAMID};

}  // namespace

void MenuState::showTerrain() {
    beginScreen(labelText(LABEL_NEW_WORLD), 6, 4);
    addColumnButtons(TERRAIN_BUTTONS, 5);
    addBackButton(MenuAction::Back);
    screen = MenuScreen::TerrainScreen;
}

// Choosing a terrain enters no world yet. The source and the purpose are noted first, then the
// memory screen takes over. A press on no button leaves this screen as it is.
void MenuState::handleTerrain(MenuAction action) {
    for (int i = 0; i < 5; ++i) {
        if (action == TERRAIN_BUTTONS[i].action) {
            terrainSource = TERRAIN_SOURCES[i];
            memoryPurpose = MemoryPurpose::NewWorld;
            showMemory();
            return;
        }
    }
    if (action == MenuAction::Back) showMain(MenuMode::Default);
}

}  // namespace kw
