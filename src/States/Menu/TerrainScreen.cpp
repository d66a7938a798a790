// The terrain screen: one button per terrain source of a new world. The
// memory screen takes its place, so Back there leads to the main screen.
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"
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

class TerrainScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Terrain; }

    void build(MenuContext& menu) override {
        menu.beginScreen(labelText(LABEL_NEW_WORLD), 6, 4);
        menu.addColumnButtons(TERRAIN_BUTTONS, 5);
        menu.addBackButton(MenuAction::Back);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        for (int i = 0; i < 5; ++i) {
            if (action == TERRAIN_BUTTONS[i].action) {
                menu.getChoices().terrainSource = TERRAIN_SOURCES[i];
                menu.getChoices().memoryPurpose = MemoryPurpose::NewWorld;
                return MenuStep::replace(makeMemoryScreen());
            }
        }
        return action == MenuAction::Back ? MenuStep::back() : MenuStep::stay();
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeTerrainScreen() { return std::make_unique<TerrainScreen>(); }

}  // namespace kw
