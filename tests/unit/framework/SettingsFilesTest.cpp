// The settings files as bytes: what a file of any length yields, and what
// the writers put down.
#include <gtest/gtest.h>

#include <filesystem>
#include <vector>

#include "Core/Files.h"
#include "Core/SettingsFiles.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

struct GeneralCase {
    Bytes bytes;
    int32_t viewDistance, inputMethod;  // -1: absent
};

// The file holds two 32-bit values, low byte first, and a value counts only when all four of its
// bytes are there: 7, 1, 0, 0 is 7 + 256 = 263. A view distance that is refused does not take the
// input method after it along.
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
        // Absent shows as -1 here, so no row may store -1 as an input method: the two could not be
        // told apart.
        EXPECT_EQ(r.inputMethod.value_or(-1), c.inputMethod) << c.bytes.size();
    }
}

// The toggles are one byte each, in the order night, animals, sound, so two bytes leave sound
// absent. The fallback 9 is in neither byte, so an absent toggle cannot pass for 0 or 1.
TEST(SettingsFiles, TogglesAndPack) {
    const Bytes two = {1, 0};
    const kw::ToggleSettingsRecord t = kw::parseToggleSettings(two.data(), two.size());
    EXPECT_EQ(t.night.value_or(9), 1);
    EXPECT_EQ(t.animals.value_or(9), 0);
    EXPECT_FALSE(t.sound.has_value());

    // A short file leaves the pack absent, but a whole value that names no pack becomes 0: both 7
    // and the negative number with only the top bit set. An unusable view distance is treated
    // differently and ends up absent.
    const struct {
        Bytes bytes;
        int32_t pack;
    } packs[] = {{{2, 0, 0, 0}, 2}, {{1, 0, 0}, -1}, {{7, 0, 0, 0}, 0}, {{0, 0, 0, 0x80}, 0}};
    for (const auto& p : packs)
        EXPECT_EQ(kw::parseTexmapSelection(p.bytes.data(), p.bytes.size()).value_or(-1), p.pack);
    EXPECT_FALSE(kw::parseTexmapSelection(nullptr, 0).has_value());
}

// Negative numbers are written in two's complement, low byte first, so -2 is fe ff ff ff.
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
    kw::GameSettings settings;
    // Set explicitly, so that the check after loading does not rest on the default.
    settings.sound = 1;
    // One whole view distance and a single stray byte of the input method, which therefore stays
    // at its default of 5.
    const Bytes general = {2, 0, 0, 0, 9};
    const Bytes toggles = {1};
    kw::writeFile("general.settings", general.data(), general.size());
    kw::writeFile("toggles.settings", toggles.data(), toggles.size());
    kw::loadSettings(settings);  // no pack file: the pack stays
    EXPECT_EQ(settings.viewDistance, 2);
    EXPECT_EQ(settings.inputMethod, 5);
    EXPECT_EQ(settings.night, 1);
    EXPECT_EQ(settings.animals, 0);
    EXPECT_EQ(settings.sound, 1);
    EXPECT_EQ(settings.texturePack, 0);

    // Storing writes every field in full: the five-byte general file grows to eight bytes, and the
    // pack file that was missing now exists.
    ASSERT_TRUE(kw::storeSettings(settings));
    EXPECT_EQ(kw::readWholeFile("general.settings", 64), (Bytes{2, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(kw::readWholeFile("toggles.settings", 64), (Bytes{1, 0, 1}));
    EXPECT_EQ(kw::readWholeFile("texmapselection.settings", 64), (Bytes{0, 0, 0, 0}));
}

TEST(SettingsFiles, StoredWholeAndReadBackTheSame) {
    const kwtest::ScratchDir scratch;
    kw::GameSettings stored;
    stored.viewDistance = 0;
    stored.inputMethod = -7;
    stored.night = 1;
    stored.animals = 1;
    stored.sound = 0;
    stored.texturePack = 2;
    stored.memoryMode = true;
    ASSERT_TRUE(kw::storeSettings(stored));
    // The bytes are checked as well as the values read back, because a writer and a reader that
    // shared a wrong layout would still agree with each other. -7 is f9 ff ff ff.
    EXPECT_EQ(kw::readWholeFile("general.settings", 64), (Bytes{0, 0, 0, 0, 0xf9, 0xff, 0xff, 0xff}));
    EXPECT_EQ(kw::readWholeFile("toggles.settings", 64), (Bytes{1, 1, 0}));
    EXPECT_EQ(kw::readWholeFile("texmapselection.settings", 64), (Bytes{2, 0, 0, 0}));
    // A fresh object, so the stored values can reach it only through the files.
    kw::GameSettings loaded;
    kw::loadSettings(loaded);
    EXPECT_EQ(loaded.viewDistance, 0);
    EXPECT_EQ(loaded.inputMethod, -7);
    EXPECT_EQ(loaded.night, 1);
    EXPECT_EQ(loaded.animals, 1);
    EXPECT_EQ(loaded.sound, 0);
    EXPECT_EQ(loaded.texturePack, 2);
    EXPECT_FALSE(loaded.memoryMode) << "the memory mode is never stored";
}

TEST(SettingsFiles, AFileThatCannotBeWrittenIsSaidAndTheOthersStillAre) {
    const kwtest::ScratchDir scratch;
    // A directory with content where the toggles file must go.
    ASSERT_TRUE(std::filesystem::create_directory("toggles.settings"));
    // The entry inside keeps the directory from being empty, and a plain remove fails on a
    // directory with content, so it cannot be cleared out of the way.
    const Bytes one = {1};
    kw::writeFile("toggles.settings/keep", one.data(), one.size());
    kw::GameSettings settings;
    settings.viewDistance = 3;
    // One failure makes the whole result false but does not stop the store: the files for the
    // other two groups are complete afterwards.
    EXPECT_FALSE(kw::storeSettings(settings));
    EXPECT_EQ(kw::readWholeFile("general.settings", 64), (Bytes{3, 0, 0, 0, 5, 0, 0, 0}));
    EXPECT_EQ(kw::readWholeFile("texmapselection.settings", 64), (Bytes{0, 0, 0, 0}));
}

}  // namespace
