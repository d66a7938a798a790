/*
 * Looks up the menus' words in the language held by the global `language`, where 0 is English and
 * any other value German. There are two schemes: the older labels and slogans are found by their
 * position in menuTexts, the later texts by their English wording in TEXTS. Action names have a
 * table of their own, keyed by the action. The language is read anew on each call, so a changed
 * language shows once a screen asks for its texts again.
 */
#include "States/Menu/MenuTexts.h"

#include <cstring>

#include "Framework/AppGlobals.h"

namespace kw {

// The position is the key: label i has its German at i + 33, and the slogans start at 66. A word
// added to one language alone shifts everything behind it, so a new label needs both entries, a
// higher MENU_LABEL_COUNT and a look at the LABEL_ constants. Too many entries do not compile, but
// too few do, and leave null pointers at the end.
const char* const menuTexts[MENU_TEXT_COUNT] = {
    "New World",
    "Load World",
    "Settings",
    "Quit",
    "Terrain",
    "Random",
    "Flat",
    "Sphere",
    "Pyramid",
    "Creative",
    "Survival",
    "Tiny",
    "Near",
    "Normal",
    "Far",
    "Very Far",
    "Previous",
    "Next",
    "Load sel",
    "Delete sel",
    "Back",
    "Def",
    "Opp",
    "Alt",
    "PC",
    "Main Menu",
    "View distance",
    "Connect to Server",
    "Game mode",
    "Input",
    "Join",
    "Connect",
    "Time-lapse",

    "Neue Welt",
    "Lade Welt",
    "Optionen",
    "Beenden",
    "Gelaende",
    "Zufall",
    "Ebene",
    "Kugel",
    "Pyramide",
    "Kreativmodus",
    "Survival",
    "Minimal",
    "Gering",
    "Normal",
    "Weit",
    "Sehr Weit",
    "Vorherige",
    "Naechste",
    "Lade",
    "Loesche",
    "Menu",
    "Def",
    "Opp",
    "Alt",
    "PC",
    "Hauptmenu",
    "Sichtweite",
    "Verbindung zu Server",
    "Spielmodus",
    "Eingabe",
    "Join",
    "Verbinde",
    "Zeitraffer",

    "No trademarks violated",
    "Made in Germany",
    "Work in progress",
    "Bazinga",
    "Griefing impossible",
    "May cause sleepless nights",
    "Brand guidelines considered",
    "Compiled to the metal",
    "Ultraportable",
    "10 LOC LOL",
    "FAIL",
    "Hail to the queen",
    "Thats what she said",
    "Native code",
    "And for that we thank you",
    "Creepy",
    "Like a boss",
    "YEEEEEAAAAAAAAAHHH",
    "I know that feel bro",
    "Forever Alone",
    "FFFFFFUUUUUUUUUUUU",
    "I accidentally it all",
    "All your blocks are belong to us",
    "A cat is fine too",
    "Broccoli Dog",
    "Bird is the word",
    "Basement Cat is watching",
    "COMBO BREAKER",
    "DO NOT WANT",
    "Interior Crocodile Alligator",
    "Longcat is long",
    "OM NOM NOM NOM",
    "So I herd u liek mudkip",
    "Women do not their showers",
    "Youre doing it wrong",
    "100 percent original",
};

namespace {

// The English text is both what is shown and the key it is found by, so rewording it here means
// rewording it at the callers too.
struct TextRow {
    const char* english;
    const char* german;
};

// The words of the screens after the label table, English first. Umlauts
// are written out: the game's font has none.
constexpr TextRow TEXTS[] = {
    // Settings.
    {"night", "Nacht"},
    {"animals", "Tiere"},
    {"sound", "Ton"},
    {"Texture", "Textur"},
    {"Controls", "Steuerung"},
    {"English", "English"},
    {"Deutsch", "Deutsch"},
    {"GUI", "GUI"},
    {"Auto", "Auto"},
    // Controls.
    {"Sensitivity", "Empfindlichkeit"},
    {"Invert look", "Blick umkehren"},
    {"Field of view", "Sichtfeld"},
    // Keys.
    {"Keys", "Tasten"},
    {"More", "Mehr"},
    {"press a key", "Taste druecken"},
    {"taken from", "genommen von"},
    {"has no name, not bound", "hat keinen Namen, nicht belegt"},
    {"Slot", "Platz"},
    // Memory, texture packs, the question before a delete.
    {"Memory Settings", "Speicher"},
    {"Conservative", "Sparsam"},
    {"Performance", "Schnell"},
    {"Select Texture Pack", "Texturen waehlen"},
    {"Classic", "Klassisch"},
    {"Space", "Weltraum"},
    {"High Definition", "Hohe Aufloesung"},
    {"Delete", "Loeschen"},
    {"Keep", "Behalten"},
    // Pause.
    {"Paused", "Pause"},
    {"Resume", "Weiter"},
    {"Leave world", "Welt verlassen"},
    {"Quit game", "Spiel beenden"},
    // Join.
    {"Join a Server", "Server beitreten"},
    {"Address", "Adresse"},
    {"Name", "Name"},
    {"Password", "Passwort"},
    {"Join", "Beitreten"},
    {"Servers", "Server"},
    {"No servers found yet", "Noch keine Server gefunden"},
    // Main.
    {"A world of blocks", "Eine Welt aus Bloecken"},
    {"Dig build and explore", "Graben bauen und entdecken"},
    {"Every picture drawn by code", "Jedes Bild aus Code gemalt"},
    {"Built with SDL and OpenGL", "Gebaut mit SDL und OpenGL"},
    // Entering a world, and play.
    {"Connect client to", "Verbinde mit"},
    {"Generating new world", "Neue Welt wird erzeugt"},
    {"Loading world", "Welt wird geladen"},
    {"Hosting on port", "Angeboten auf Port"},
};

// The match is exact, with case and spaces, and the first row wins, so a second row with the same
// English text would never be reached. The text must not be null, since strcmp reads it.
const TextRow* textRow(const char* english) {
    for (const TextRow& row : TEXTS)
        if (std::strcmp(row.english, english) == 0) return &row;
    return nullptr;
}

// Keyed by the action rather than by position, so these rows can stand in any order.
struct ActionLabel {
    Action action;
    const char* english;
    const char* german;
};

// The slots have no row: they are "Slot" and their number.
constexpr ActionLabel ACTION_LABELS[] = {
    {Action::Forward, "Walk forward", "Vorwaerts"},
    {Action::Back, "Walk back", "Rueckwaerts"},
    {Action::Left, "Step left", "Links"},
    {Action::Right, "Step right", "Rechts"},
    {Action::TurnLeft, "Turn left", "Links drehen"},
    {Action::TurnRight, "Turn right", "Rechts drehen"},
    {Action::Jump, "Jump", "Springen"},
    {Action::Sneak, "Sneak", "Schleichen"},
    {Action::Fly, "Fly", "Fliegen"},
    {Action::Chat, "Chat", "Chat"},
    {Action::Players, "Player list", "Spielerliste"},
    {Action::Hud, "Hide HUD", "Anzeige aus"},
    {Action::Menu, "Game menu", "Spielmenu"},
    {Action::Picker, "Picker", "Auswahl"},
    {Action::ReleaseMouse, "Release mouse", "Maus freigeben"},
    {Action::GrabMouse, "Grab mouse", "Maus fangen"},
    {Action::Screenshot, "Screenshot", "Bildschirmfoto"},
    {Action::Help, "Help", "Hilfe"},
    {Action::Fullscreen, "Full screen", "Vollbild"},
};

}  // namespace

// A text without a row comes back as the very pointer passed in: it shows in English and lives
// only as long as the caller's string. In English the table is not searched at all, so a missing
// row shows up only in German.
const char* menuText(const char* english) {
    const TextRow* row = language != 0 ? textRow(english) : nullptr;
    return row ? row->german : english;
}

// Independent of the current language, and true as well for rows whose two texts are the same,
// such as "Auto".
bool hasGermanText(const char* english) { return textRow(english) != nullptr; }

std::string actionLabel(Action action) {
    for (const ActionLabel& row : ACTION_LABELS)
        if (row.action == action) return language != 0 ? row.german : row.english;
    // Counts from Slot1, which gives "Slot 1", or "Platz 1" in German; the slot actions must
    // therefore follow one another in the enum. Every action without a row ends up here, so a new
    // action that is no slot needs its row above or it is shown with a slot number.
    return std::string(menuText("Slot")) + " " + std::to_string(int(action) - int(Action::Slot1) + 1);
}

const char* labelText(int32_t i) {
    // Without this check an index of 33 would read on into the next block of the table. The empty
    // string keeps the result usable as text.
    if (i < 0 || i >= MENU_LABEL_COUNT) return "";
    // Label 4 is "Terrain" at index 4 and "Gelaende" at 33 + 4 = 37.
    return menuTexts[language != 0 ? MENU_LABEL_COUNT + i : i];
}

const char* sloganText(int32_t i) {
    if (i < 0 || i >= MENU_SLOGAN_COUNT) return "";
    // Skips both label blocks: slogan 0 lies at 66 and slogan 35 at 101, the last entry.
    return menuTexts[2 * MENU_LABEL_COUNT + i];
}

}  // namespace kw
