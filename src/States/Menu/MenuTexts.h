// The menus' words: 33 English labels, the same 33 in German, and the
// slogans that pulse on the main screen (English only). The language is
// the process-wide `language`; start-up chooses English.
#pragma once

#include <cstdint>

namespace kw {

constexpr int32_t MENU_LABEL_COUNT = 33;
constexpr int32_t MENU_SLOGAN_COUNT = 36;
constexpr int32_t MENU_TEXT_COUNT = 2 * MENU_LABEL_COUNT + MENU_SLOGAN_COUNT;

// Labels 0..32, then German 33..65, then the slogans 66..101.
extern const char* const menuTexts[MENU_TEXT_COUNT];

// Label i (0..32) in the current language.
const char* labelText(int32_t i);
// Slogan i (0..35).
const char* sloganText(int32_t i);

// The label indices the screens use.
enum MenuLabel : int32_t {
    LABEL_NEW_WORLD = 0,
    LABEL_LOAD_WORLD = 1,
    LABEL_SETTINGS = 2,
    LABEL_QUIT = 3,
    LABEL_TERRAIN = 4,
    LABEL_PYRAMID = 8,
    LABEL_TINY = 11,
    LABEL_PREVIOUS = 16,
    LABEL_BACK = 20,
    LABEL_MAIN_MENU = 25,
    LABEL_VIEW_DISTANCE = 26,
    LABEL_CONNECT = 31,
    LABEL_TIMELAPSE = 32,
};

}  // namespace kw
