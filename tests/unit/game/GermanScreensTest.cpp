// Deutsch on every screen: the Language button in Settings switches the
// menus and keeps the choice in interface.settings, read again by the next
// menu; every screen's title and every button's label then shows German
// (a few words are the same in both languages), the pause screen too.
#include <gtest/gtest.h>

#include <set>
#include <string>
#include <vector>

#include "Core/InterfaceSettings.h"
#include "States/Menu/MenuTexts.h"
#include "States/PauseMenu.h"
#include "unit/game/MenuTestSupport.h"

namespace {

using kw::MenuScreenId;

// Words German writes as English does.
const std::set<std::string> SAME_IN_BOTH = {"normal",  "survival", "def",       "opp",    "alt",    "pc",
                                            "english", "chat",     "name",      "gui",    "auto",   "sv",
                                            "serv",    "world1",   "chat:none", "chat:t", "guiauto"};

// Every button's label (glyphs inside its box at the label's height, 20 up
// at 800 x 480) and the title, by the button's name.
std::vector<std::pair<std::string, std::string>> texts(const kw::SpriteCache& batch) {
    std::vector<std::pair<std::string, std::string>> out;
    for (const std::string& name : batch.getNames()) {
        const kw::Sprite* s = batch.findNamed(name);
        out.emplace_back(name, kwtest::glyphsAt(batch, s->y + 20, s->x, s->x + s->width));
    }
    out.emplace_back("title", kwtest::glyphsAt(batch, kw::scrH - 20));
    return out;
}

class GermanScreens : public kwtest::MenuTest {
protected:
    // The screen's texts in English and in German, each with the screen built anew.
    void expectGerman(const std::string& where) {
        SCOPED_TRACE(where);
        kw::language = 0;
        menu->resized();
        const auto english = texts(menu->getScreenBatch());
        kw::language = 1;
        menu->resized();
        const auto german = texts(menu->getScreenBatch());
        ASSERT_EQ(english.size(), german.size());
        for (size_t i = 0; i < english.size(); ++i) {
            if (english[i].second.empty() || SAME_IN_BOTH.count(english[i].second)) continue;
            // Numbers and marks stay; a label that is only those is no word.
            if (english[i].second.find_first_of("abcdefghijklmnopqrstuvwxyz") == std::string::npos) continue;
            EXPECT_NE(english[i].second, german[i].second) << english[i].first;
        }
    }
    void escapeTo(MenuScreenId screen) {
        kw::KeyFlags escape;
        escape.escape = 1;
        menu->handleKeys(kw::KeyFlags{}, 0, 16);
        menu->handleKeys(escape, 0, 16);
        ASSERT_EQ(menu->getScreen(), screen);
    }
    void pressAndCheck(const std::string& button, MenuScreenId screen) {
        press(button);
        ASSERT_EQ(menu->getScreen(), screen) << button;
        expectGerman(button);
    }
};

TEST_F(GermanScreens, TheLanguageButtonSwitchesAndTheNextMenuKeepsIt) {
    writeTexmapFile(0);
    open();
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), kw::scrH - 20), "mainmenu");
    press("settings");
    press("language");
    EXPECT_EQ(kw::language, 1);
    EXPECT_EQ(fileBytes(kw::INTERFACE_SETTINGS_FILE), (std::vector<unsigned char>{1, 0}));
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), kw::scrH - 20), "optionen");
    // A new start: the English default, then the file.
    kw::language = 0;
    settings = kw::GameSettings{};
    open();
    EXPECT_EQ(kw::language, 1);
    EXPECT_EQ(kwtest::glyphsAt(menu->getScreenBatch(), kw::scrH - 20), "hauptmenu");
    press("settings");
    press("language");
    EXPECT_EQ(kw::language, 0);
    EXPECT_EQ(fileBytes(kw::INTERFACE_SETTINGS_FILE), (std::vector<unsigned char>{0, 0}));
}

TEST_F(GermanScreens, EveryScreenShowsGerman) {
    writeTexmapFile(0);
    touch("World1.dump");
    open();
    expectGerman("main");
    pressAndCheck("newWorld", MenuScreenId::Terrain);
    pressAndCheck("perlinNoise", MenuScreenId::Memory);
    escapeTo(MenuScreenId::Main);
    pressAndCheck("loadWorld", MenuScreenId::Worlds);
    pressAndCheck("delSelWorld", MenuScreenId::ConfirmDelete);
    pressAndCheck("keepWorld", MenuScreenId::Worlds);
    pressAndCheck("backToMain", MenuScreenId::Main);
    pressAndCheck("settings", MenuScreenId::Settings);
    pressAndCheck("controls", MenuScreenId::Controls);
    pressAndCheck("back", MenuScreenId::Settings);
    pressAndCheck("keys", MenuScreenId::Keys);
    for (int page = 0; page < 6; ++page) pressAndCheck("moreKeys", MenuScreenId::Keys);
    pressAndCheck("back", MenuScreenId::Settings);
    pressAndCheck("texmap", MenuScreenId::TexturePack);
    escapeTo(MenuScreenId::Settings);
    pressAndCheck("back", MenuScreenId::Main);
    pressAndCheck("connect", MenuScreenId::Join);
    kw::language = 0;
}

TEST_F(GermanScreens, ThePauseScreenFollowsTheLanguage) {
    kw::language = 1;
    kw::PauseMenu pause(settings, std::make_unique<kwtest::RecordingMenuPlatform>(log));
    pause.handleKeys(kw::KeyFlags{});
    kw::KeyFlags escape;
    escape.escape = 1;
    ASSERT_EQ(pause.handleKeys(escape), kw::PauseOutcome::Opened);
    EXPECT_EQ(kwtest::glyphsAt(pause.getScreenBatch(), kw::scrH - 20), "pause");
    const kw::Sprite* resume = pause.getScreenBatch().findNamed("resume");
    ASSERT_NE(resume, nullptr);
    EXPECT_EQ(kwtest::glyphsAt(pause.getScreenBatch(), resume->y + 20, resume->x, resume->x + resume->width), "weiter");
    kw::language = 0;
}

TEST(GermanTexts, EveryActionOfPlayHasItsGermanName) {
    std::set<std::string> names;
    kw::language = 1;
    for (size_t a = 0; a < kw::ACTION_COUNT; ++a) names.insert(kw::actionLabel(kw::Action(a)));
    EXPECT_EQ(names.size(), kw::ACTION_COUNT) << "no two share a name";
    EXPECT_EQ(kw::actionLabel(kw::Action::Forward), "Vorwaerts");
    EXPECT_EQ(kw::actionLabel(kw::Action::Slot9), "Platz 9");
    kw::language = 0;
    EXPECT_EQ(kw::actionLabel(kw::Action::Slot9), "Slot 9");
    EXPECT_STREQ(kw::menuText("no such text"), "no such text");
    EXPECT_FALSE(kw::hasGermanText("no such text"));
}

}  // namespace
