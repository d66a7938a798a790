// The menu without a window: a recording platform, a scratch working
// directory, presses on named buttons and the text read back from glyphs.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <memory>
#include <string>
#include <vector>

#include "Core/Files.h"
#include "Core/FontLayout.h"
#include "Core/GameSettings.h"
#include "Framework/AppGlobals.h"
#include "Framework/Pointer.h"
#include "Framework/SpriteBatch.h"
#include "States/MenuState.h"
#include "support/TestSupport.h"
#include "unit/world/WorldTestSupport.h"

namespace kwtest {

struct MenuLog {
    int begins = 0;
    std::vector<int32_t> packs;
    std::vector<std::string> entered;  // "new <seed> <source> <server> <grab>" or "saved <file> <server>"
    int screensDrawn = 0;
    std::vector<float> overlayScales;
    std::vector<kw::Sprite> highlights;  // one per frame that drew one
    int overlaysBegun = 0;
    std::vector<kw::LanServer> lan;  // what findServers answers
    int finds = 0, stops = 0;
};

class RecordingMenuPlatform : public kw::IMenuPlatform {
public:
    explicit RecordingMenuPlatform(MenuLog& log) : log(log) {}
    void beginMenu(const kw::OrthoCamera&) override { ++log.begins; }
    void selectTexturePack(int32_t s) override { log.packs.push_back(s); }
    uint32_t calendarSeconds() override { return 1000; }
    void drawScreen(kw::SpriteCache& batch) override {
        batch.rebuild();
        ++log.screensDrawn;
    }
    void drawOverlay(kw::SpriteCache& batch, float, float, float, float scale) override {
        batch.rebuild();
        log.overlayScales.push_back(scale);
    }
    void beginOverlay(const kw::OrthoCamera&) override { ++log.overlaysBegun; }
    void endOverlay() override {}
    void drawHighlight(const kw::Sprite& button) override { log.highlights.push_back(button); }
    void enterNewWorld(int32_t seed, int32_t source, bool server, bool grab) override {
        log.entered.push_back("new " + std::to_string(seed) + " " + std::to_string(source) + " " +
                              std::to_string(server) + " " + std::to_string(grab));
    }
    void enterSavedWorld(const std::string& fileName, bool server) override {
        log.entered.push_back("saved " + fileName + " " + std::to_string(server));
    }
    void enterTimelapse(const std::string& fileName) override { log.entered.push_back("timelapse " + fileName); }
    void enterServer(const kw::JoinRequest& join) override {
        log.entered.push_back("server " + join.address + " " + join.name + " " + join.password);
    }
    std::vector<kw::LanServer> findServers() override {
        ++log.finds;
        return log.lan;
    }
    void stopFindingServers() override { ++log.stops; }

private:
    MenuLog& log;
};

inline int32_t pointerX = -1, pointerY = -1;
inline void testPointer(int32_t& x, int32_t& y) {
    x = pointerX;
    y = pointerY;
}

// The glyphs whose bottom edge is at y, left to right, as lower-case text
// (spaces draw nothing and are absent); only those from x0 to before x1 when given.
inline std::string glyphsAt(const kw::SpriteCache& batch, int32_t y, int32_t x0 = INT32_MIN, int32_t x1 = INT32_MAX) {
    std::vector<std::pair<int32_t, char>> found;
    for (const kw::Sprite& s : batch.getSprites()) {
        if (s.y != y || s.uLeft < 191 / 256.0f - 1e-6f || s.width != s.height) continue;
        if (s.x < x0 || s.x >= x1) continue;
        const int column = static_cast<int>((s.uLeft * 256.0f - 191.0f) / 5.0f + 0.5f);
        const int row = static_cast<int>(s.vTop * 256.0f / 5.0f + 0.5f);
        const kw::FontRow& glyphs = kw::FONT_ROWS[row];
        found.push_back({s.x, glyphs.chars[column - glyphs.firstColumn]});
    }
    std::sort(found.begin(), found.end());
    std::string out;
    for (const auto& f : found) out += f.second;
    return out;
}

class MenuTest : public ScratchDirTest {
protected:
    void SetUp() override {
        ScratchDirTest::SetUp();
        kw::useVertexArrays = true;
        kw::scrW = 800;
        kw::scrH = 480;
        kw::language = 0;
        kw::quitRequested = false;
        settings = kw::GameSettings{};
        kw::setPointerSource(testPointer);
    }
    void TearDown() override {
        menu.reset();
        kw::setPointerSource(nullptr);
        // A test that tried other window sizes leaves the one the next test assumes.
        kw::scrW = 800;
        kw::scrH = 480;
        ScratchDirTest::TearDown();
    }

    kw::MenuState& open(kw::MenuMode mode = kw::MenuMode::Default) {
        menu = std::make_unique<kw::MenuState>(mode, std::make_unique<RecordingMenuPlatform>(log), &settings);
        return *menu;
    }
    // As a player would: release for a frame, then hold the left button over the button.
    void press(const std::string& action) {
        const kw::Sprite* s = menu->getScreenBatch().findNamed(action);
        ASSERT_NE(s, nullptr) << "no button " << action;
        kw::MouseButtons up, down;
        down.left = 1;
        menu->handleMouse(0, 0, 0, up, 16);
        pointerX = s->x + s->width / 2;
        pointerY = kw::scrH - (s->y + s->height / 2);
        menu->handleMouse(0, 0, 0, down, 16);
    }
    std::vector<std::string> names() const { return menu->getScreenBatch().getNames(); }
    bool hasButton(const std::string& action) const { return menu->getScreenBatch().findNamed(action) != nullptr; }
    static void touch(const std::string& path) { writeBytes(path, {1}); }
    static std::vector<unsigned char> fileBytes(const char* path) { return kw::readWholeFile(path, 1024); }
    static void writeTexmapFile(int32_t pack) { writeBytes("texmapselection.settings", le32({pack})); }

    // The platform keeps a reference to this log, so it is declared before menu and outlives it.
    MenuLog log;
    kw::GameSettings settings;
    std::unique_ptr<kw::MenuState> menu;
};

}  // namespace kwtest
