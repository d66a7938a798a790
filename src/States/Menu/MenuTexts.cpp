/*
 * Keeps the menu words in one flat table and finds them by offset: labels in the block of the
 * current language, slogans behind both label blocks.
 */
#include "States/Menu/MenuTexts.h"

#include "Framework/AppGlobals.h"

namespace kw {

// Position is meaning here. Both label blocks must hold 32 entries in the same order, because a
// string added or dropped early shifts each entry after it under the wrong index. Too few entries
// would still compile and leave null pointers at the end.
const char* const menuTexts[MENU_TEXT_COUNT] = {
    "New World", "Load World", "Settings", "Quit", "Terrain", "Random", "Flat", "Sphere",
    "Pyramid", "Creative", "Survival", "Tiny", "Near", "Normal", "Far", "Very Far",
    "Previous", "Next", "Load sel", "Delete sel", "Back", "Def", "Opp", "Alt",
    "PC", "Main Menu", "View distance", "Connect to Server", "Game mode", "Input", "Join",
    "Connect",

    "Neue Welt", "Lade Welt", "Optionen", "Beenden", "Gelaende", "Zufall", "Ebene", "Kugel",
    "Pyramide", "Kreativmodus", "Survival", "Minimal", "Gering", "Normal", "Weit", "Sehr Weit",
    "Vorherige", "Naechste", "Lade", "Loesche", "Menu", "Def", "Opp", "Alt",
    "PC", "Hauptmenu", "Sichtweite", "Verbindung zu Server", "Spielmodus", "Eingabe", "Join",
    "Verbinde",

    "No trademarks violated", "Made in Germany", "Work in progress", "Bazinga",
    "Griefing impossible", "May cause sleepless nights", "Brand guidelines considered",
    "Compiled to the metal", "Ultraportable", "10 LOC LOL", "FAIL", "Hail to the queen",
    "Thats what she said", "Native code", "And for that we thank you", "Creepy", "Like a boss",
    "YEEEEEAAAAAAAAAHHH", "I know that feel bro", "Forever Alone", "FFFFFFUUUUUUUUUUUU",
    "I accidentally it all", "All your blocks are belong to us", "A cat is fine too",
    "Broccoli Dog", "Bird is the word", "Basement Cat is watching", "COMBO BREAKER",
    "DO NOT WANT", "Interior Crocodile Alligator", "Longcat is long", "OM NOM NOM NOM",
    "So I herd u liek mudkip", "Women do not their showers", "Youre doing it wrong",
    "100 percent original",
};

const char* labelText(int32_t i) {
    if (i < 0 || i >= MENU_LABEL_COUNT) return "";
    // A language other than 0 reads the second block: label 3 is "Quit" at entry 3 or "Beenden" at
    // entry 35.
    return menuTexts[language != 0 ? MENU_LABEL_COUNT + i : i];
}

const char* sloganText(int32_t i) {
    if (i < 0 || i >= MENU_SLOGAN_COUNT) return "";
    // Slogan 0 is entry 64 and slogan 35 is entry 99, the last.
    return menuTexts[2 * MENU_LABEL_COUNT + i];
}

}  // namespace kw
