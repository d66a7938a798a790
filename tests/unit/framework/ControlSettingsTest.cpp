// controls.settings as bytes: what files of any length and content yield,
// the bytes the writer puts down, the screen's steps and the camera angle.
#include <gtest/gtest.h>

#include <vector>

#include "Core/ControlSettings.h"
#include "Core/Files.h"
#include "support/TestSupport.h"

namespace {

using Bytes = std::vector<unsigned char>;

// One settings file and what must come out of it. Bytes 0 to 3 hold the sensitivity, low byte
// first, byte 4 the invert flag and byte 5 the field of view: {144, 1, 0, 0, 1, 90} reads as 144 +
// 1 * 256 = 400, true, 90.
struct ControlsCase {
    const char* what;
    Bytes bytes;
    int32_t sensitivity;
    bool invert;
    int32_t fieldOfView;
};

// Each field stands alone: one that is absent or out of range falls back to its default while the
// others still count. Sensitivity is taken from 25 to 400 (24 and 401 are refused), field of view
// from 40 to 100, and the invert byte only as 0 or 1.
TEST(ControlSettings, FilesKeepTheDefaultsForWhatTheyLack) {
    const ControlsCase cases[] = {
        {"empty", {}, 100, false, 40},
        {"three bytes", {200, 0, 0}, 100, false, 40},
        {"sensitivity only", {200, 0, 0, 0}, 200, false, 40},
        {"no field of view", {50, 0, 0, 0, 1}, 50, true, 40},
        {"whole", {144, 1, 0, 0, 1, 90}, 400, true, 90},
        {"longer: the rest is ignored", {25, 0, 0, 0, 0, 100, 7, 7, 7}, 25, false, 100},
        {"sensitivity below range", {24, 0, 0, 0, 0, 60}, 100, false, 60},
        {"sensitivity above range", {145, 1, 0, 0, 0, 60}, 100, false, 60},
        {"negative sensitivity", {0xff, 0xff, 0xff, 0xff, 1, 70}, 100, true, 70},
        {"huge sensitivity", {100, 0, 0, 0x01, 0, 40}, 100, false, 40},
        {"invert neither 0 nor 1", {100, 0, 0, 0, 2, 80}, 100, false, 80},
        {"invert 255", {100, 0, 0, 0, 0xff, 80}, 100, false, 80},
        {"field of view below range", {75, 0, 0, 0, 1, 39}, 75, true, 40},
        {"field of view above range", {75, 0, 0, 0, 1, 101}, 75, true, 40},
        {"field of view 255", {75, 0, 0, 0, 1, 0xff}, 75, true, 40},
        {"all ones", Bytes(6, 0xff), 100, false, 40},
        {"all zeros", Bytes(6, 0), 100, false, 40},
    };
    for (const ControlsCase& c : cases) {
        // No earlier settings are passed here, so gaps are filled with the defaults;
        // loadControlSettings fills them from the value it is given.
        const kw::ControlSettings s =
            kw::applyControlSettings(kw::parseControlSettings(c.bytes.data(), c.bytes.size()));
        EXPECT_EQ(s.sensitivity, c.sensitivity) << c.what;
        EXPECT_EQ(s.invertLook, c.invert) << c.what;
        EXPECT_EQ(s.fieldOfView, c.fieldOfView) << c.what;
    }
    // A null pointer outweighs the stated length of 6: all three members must test false.
    const kw::ControlSettingsRecord none = kw::parseControlSettings(nullptr, 6);
    EXPECT_FALSE(none.sensitivity || none.invertLook || none.fieldOfView);
}

TEST(ControlSettings, EncodedBytes) {
    const auto d = kw::encodeControlSettings(kw::ControlSettings());
    EXPECT_EQ(Bytes(d.begin(), d.end()), (Bytes{100, 0, 0, 0, 0, 40}));
    // 300 is 0x012c, so the low byte 0x2c comes first.
    const auto b = kw::encodeControlSettings({300, true, 100});
    EXPECT_EQ(Bytes(b.begin(), b.end()), (Bytes{0x2c, 0x01, 0, 0, 1, 100}));
}

// The same value c passes through every step, so each load starts from what the one before left in
// it. The first load finds no file and must change nothing.
TEST(ControlSettings, FileRoundTripAndMissingFile) {
    const kwtest::ScratchDir scratch;
    kw::ControlSettings c;
    kw::loadControlSettings(c);
    EXPECT_EQ(c, kw::ControlSettings());
    ASSERT_TRUE(kw::saveControlSettings({150, true, 70}));
    EXPECT_EQ(kw::readWholeFile("controls.settings", 64), (Bytes{150, 0, 0, 0, 1, 70}));
    kw::loadControlSettings(c);
    EXPECT_EQ(c, (kw::ControlSettings{150, true, 70}));
    // A short file keeps what the value held for the rest.
    const Bytes shortFile = {50, 0, 0, 0};
    kw::writeFile("controls.settings", shortFile.data(), shortFile.size());
    kw::loadControlSettings(c);
    EXPECT_EQ(c, (kw::ControlSettings{50, true, 70}));
}

TEST(ControlSettings, ScreenSteps) {
    // Pairs of current and next value. A value between steps moves up to the next one (120 gives
    // 150), and 400 wraps round to 25.
    const int32_t sensitivities[][2] = {{25, 50},   {50, 75},   {75, 100}, {100, 150}, {150, 200},
                                        {200, 300}, {300, 400}, {400, 25}, {120, 150}, {10, 25}};
    for (const auto& s : sensitivities) EXPECT_EQ(kw::nextSensitivity(s[0]), s[1]) << s[0];
    const int32_t views[][2] = {{40, 50}, {50, 60}, {80, 90}, {90, 100}, {100, 40}, {45, 50}};
    for (const auto& v : views) EXPECT_EQ(kw::nextFieldOfView(v[0]), v[1]) << v[0];
}

TEST(ControlSettings, CameraAngle) {
    // The default is exactly the angle the game always used.
    EXPECT_EQ(kw::cameraAngleForFieldOfView(40), 40.0f);
    // Above 40 the angle grows by half of the added field of view: 40 + (90 - 40) / 2 = 65.
    EXPECT_EQ(kw::cameraAngleForFieldOfView(90), 65.0f);
    EXPECT_EQ(kw::cameraAngleForFieldOfView(100), 70.0f);
}

}  // namespace
