// The worlds screen: step through the saved slots, load the selected one,
// watch its time-lapse (offered beside Load when its journal holds a
// change), or ask whether to delete it. Building the screen probes the neighbours by stepping the
// selection there and back, so a selection on a missing slot moves to an
// existing one. The selection is the menu's, kept from one visit to the next.
#include "Framework/AppGlobals.h"
#include "States/Menu/MenuLayout.h"
#include "States/Menu/MenuScreen.h"
#include "States/Menu/MenuTexts.h"
#include "World/TimelapseHistory.h"
#include "World/WorldFiles.h"
#include "World/WorldJournal.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

const MenuButton WORLDS_BUTTONS[] = {
    {LABEL_PREVIOUS, nullptr, MenuAction::PreviousWorld},
    {LABEL_PREVIOUS + 1, nullptr, MenuAction::NextWorld},
    {LABEL_PREVIOUS + 2, nullptr, MenuAction::LoadSelectedWorld},
    {LABEL_PREVIOUS + 3, nullptr, MenuAction::DeleteSelectedWorld},
    {LABEL_BACK, nullptr, MenuAction::BackToMain},
};

// The nearest existing slot that way, else the slot itself.
int32_t stepped(int32_t slot, bool previous) { return previous ? previousExistingSlot(slot) : nextExistingSlot(slot); }

class WorldsScreen : public MenuScreen {
public:
    MenuScreenId id() const override { return MenuScreenId::Worlds; }

    void build(MenuContext& menu) override {
        int32_t& slot = menu.getChoices().selectedSlot;
        menu.beginScreen(labelText(LABEL_LOAD_WORLD), 3, 1);
        const float e = menuUnit(scrW, scrH);
        const float x = (scrW - 150.0f * e) / 2.0f;
        for (int32_t i = 0; i < 5; ++i) {
            // 40 pixels lower than the other screens' column.
            const float y = scrH - 38.0f * e - 40.0f - 38.0f * e * i;
            float width = 150.0f * e;
            if (i == 0 || i == 1) {
                const int32_t before = slot;
                slot = stepped(slot, i == 0);
                if (slot == before) continue;
                slot = stepped(slot, i != 0);
            } else if (i == 2) {
                menu.addButton({x + 110.0f * e, y, 40.0f * e, 38.0f * e}, serverLabel(scrH),
                               MenuAction::LoadSelectedWorldServer);
                width = 110.0f * e;
                if (countWorlds() > 0 && journalHoldsChanges(journalFileName(worldFileName(slot))))
                    menu.addButton({x + 160.0f * e, y, 110.0f * e, 38.0f * e}, labelText(LABEL_TIMELAPSE),
                                   MenuAction::TimelapseSelectedWorld);
            }
            menu.addButton({x, y, width, 38.0f * e}, labelText(WORLDS_BUTTONS[i].label), WORLDS_BUTTONS[i].action);
        }
        menu.getOverlayBatch().addText(static_cast<int32_t>(scrW / 2.0f - 80.0f), static_cast<int32_t>(scrH - 38.0f),
                                       slotLabel(slot), 1.0f, false);
    }

    MenuStep press(MenuAction action, MenuContext& menu) override {
        MenuChoices& choices = menu.getChoices();
        switch (action) {
            case MenuAction::PreviousWorld:
            case MenuAction::NextWorld:
                choices.selectedSlot = stepped(choices.selectedSlot, action == MenuAction::PreviousWorld);
                return MenuStep::rebuild();
            case MenuAction::LoadSelectedWorldServer:
                // The server choice is taken even when there is no world to load.
                choices.serverFlag = true;
                [[fallthrough]];
            case MenuAction::LoadSelectedWorld:
                if (countWorlds() == 0) return MenuStep::stay();
                choices.memoryPurpose = MemoryPurpose::LoadWorld;
                return MenuStep::replace(makeMemoryScreen());
            case MenuAction::TimelapseSelectedWorld: return MenuStep::enter(MemoryPurpose::Timelapse);
            case MenuAction::DeleteSelectedWorld:
                if (countWorlds() == 0) return MenuStep::stay();
                return MenuStep::push(makeConfirmDeleteScreen());
            case MenuAction::BackToMain: return MenuStep::back();
            default: return MenuStep::stay();
        }
    }

    void drawOverlay(MenuContext& menu) override {
        menu.getPlatform().drawOverlay(menu.getOverlayBatch(), 0.0f, 0.0f, 0.0f, 1.0f);
    }
};

}  // namespace

std::unique_ptr<MenuScreen> makeWorldsScreen() { return std::make_unique<WorldsScreen>(); }

}  // namespace kw
