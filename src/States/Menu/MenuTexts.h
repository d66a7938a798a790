// The menus' words: 33 English labels, the same 33 in German, and the
// slogans that pulse on the main screen (English only); then the words of
// the later screens and the names of play's actions, each row in both
// languages. The language is the process-wide `language`.
#pragma once

#include <cstdint>
#include <string>

#include "Framework/KeyBindings.h"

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

// A text of the later screens in the current language: its German row
// while German is chosen, else the English given. Every fixed text a screen
// shows goes through here.
const char* menuText(const char* english);
// Whether the table has a German row for the text.
bool hasGermanText(const char* english);
// An action of play as the Keys screen names it, in the current language
// ("Walk forward"); the hotbar's slots are "Slot 1" and so on.
std::string actionLabel(Action action);

}  // namespace kw
