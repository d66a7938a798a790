// The settings files as bytes: what a file of any length yields, and what
// the writers put down.
#include <gtest/gtest.h>

#include <vector>

#include "Framework/Files.h"
#include "Framework/Settings.h"
#include "Framework/SettingsFiles.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct GeneralCase {
    Bytes bytes;
    int32_t viewDistance, inputMethod;  // -1: absent
};

TEST(SettingsFiles, GeneralKeepsOnlyWholeUsableFields) {
    const GeneralCase cases[] = {
        {{}, -1, -1},
        {{3, 0, 0}, -1, -1},
        {{3, 0, 0, 0}, 3, -1},
        {{3, 0, 0, 0, 7, 0, 0}, 3, -1},
        {{3, 0, 0, 0, 7, 1, 0, 0}, 3, 263},
        {{5, 0, 0, 0, 2, 0, 0, 0}, -1, 2},              // view distance 5 does not exist
        {{0xff, 0xff, 0xff, 0xff, 0, 0, 0, 0}, -1, 0},  // nor -1
        {{0, 0, 0, 0, 0, 0, 0, 0, 9, 9}, 0, 0},         // longer: the rest is ignored
    };
    for (const GeneralCase& c : cases) {
        const kw::GeneralSettingsRecord r = kw::parseGeneralSettings(c.bytes.data(), c.bytes.size());
        EXPECT_EQ(r.viewDistance.value_or(-1), c.viewDistance) << c.bytes.size();
        EXPECT_EQ(r.inputMethod.value_or(-1), c.inputMethod) << c.bytes.size();
    }
}

TEST(SettingsFiles, TogglesAndPack) {
    const Bytes two = {1, 0};
    const kw::ToggleSettingsRecord t = kw::parseToggleSettings(two.data(), two.size());
    EXPECT_EQ(t.night.value_or(9), 1);
    EXPECT_EQ(t.animals.value_or(9), 0);
    EXPECT_FALSE(t.sound.has_value());

    const struct {
        Bytes bytes;
        int32_t pack;
    } packs[] = {{{2, 0, 0, 0}, 2}, {{1, 0, 0}, -1}, {{7, 0, 0, 0}, 0}, {{0, 0, 0, 0x80}, 0}};
    for (const auto& p : packs)
        EXPECT_EQ(kw::parseTexmapSelection(p.bytes.data(), p.bytes.size()).value_or(-1), p.pack);
    EXPECT_FALSE(kw::parseTexmapSelection(nullptr, 0).has_value());
}

TEST(SettingsFiles, EncodedBytes) {
    const auto g = kw::encodeGeneralSettings(2, -2);
    EXPECT_EQ(Bytes(g.begin(), g.end()), (Bytes{2, 0, 0, 0, 0xfe, 0xff, 0xff, 0xff}));
    const auto t = kw::encodeToggleSettings(0, 1, 1);
    EXPECT_EQ(Bytes(t.begin(), t.end()), (Bytes{0, 1, 1}));
    const auto p = kw::encodeTexmapSelection(1);
    EXPECT_EQ(Bytes(p.begin(), p.end()), (Bytes{1, 0, 0, 0}));
}

TEST(SettingsFiles, ShortFilesLeaveTheRestUnchanged) {
    const kwtest::ScratchDir scratch;
    kw::resetSettings();
    kw::toggleSound = 1;
    const Bytes general = {2, 0, 0, 0, 9};
    const Bytes toggles = {1};
    kw::writeFile("general.settings", general.data(), general.size());
    kw::writeFile("toggles.settings", toggles.data(), toggles.size());
    kw::loadGeneralSettings();
    kw::loadToggleSettings();
    kw::loadTexmapSelection();  // missing: nothing changes
    EXPECT_EQ(kw::viewDistance, 2);
    EXPECT_EQ(kw::inputMethod, 5);
    EXPECT_EQ(kw::toggleNight, 1);
    EXPECT_EQ(kw::toggleSound, 1);
    EXPECT_EQ(kw::texmapSelection, 0);

    kw::saveGeneralSettings();
    EXPECT_EQ(kw::readWholeFile("general.settings", 64), (Bytes{2, 0, 0, 0, 5, 0, 0, 0}));
}

}  // namespace
