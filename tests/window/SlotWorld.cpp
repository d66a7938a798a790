/*
 * Lays out a world slot as files on disk, then plays the part of the person who loads, walks and
 * leaves it. A grid filled in memory goes out with its side files under the World1.dump name, and
 * clicks through the menus bring it into play. Leaving through the pause screen makes the game
 * write the spawn file, which is read back as the result. Each menu step is judged against a shot
 * of the screen before it, so the steps depend on their order.
 */
#include "window/SlotWorld.h"

#include <ostream>

#include "Core/Files.h"
#include "Core/Random.h"
#include "World/Animal.h"
#include "World/AnimalFiles.h"

namespace kwtest {

namespace {

constexpr int32_t SIZE_X = 256, SIZE_Y = 64, SIZE_Z = 256;

// Button centres of the 400 x 300 menus: the column, the worlds screen's
// Load beside its server button.
constexpr int COLUMN_X = 200;
constexpr int LOAD_WORLD_Y = 119;
constexpr int WORLDS_LOAD_X = 175, WORLDS_LOAD_Y = 159;
constexpr int PERFORMANCE_Y = 119;
// A menu screen differs from the next by more than the main screen's slogan.
constexpr double NEXT_SCREEN = 2.0;
// A view at rest but for a herd walking in it (an animal may come close)
// differs by less from a moment to the next.
constexpr double HERD_MOVES = 8.0;

// Lowest byte first whatever the host's order: 11 becomes 0B 00 00 00. The unsigned cast keeps the
// shifts well defined for negative values.
std::vector<unsigned char> le32(std::initializer_list<int32_t> values) {
    std::vector<unsigned char> out;
    for (int32_t v : values)
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(static_cast<uint32_t>(v) >> (8 * i)));
    return out;
}

bool write(const std::string& path, const std::vector<unsigned char>& bytes) {
    return kw::writeFile(path.c_str(), bytes.data(), bytes.size());
}

// The shot in screen is both what the click must change and where the next one goes, so chained
// calls each compare with the screen just reached.
bool clickTo(GameDriver& game, int x, int y, Screenshot& screen) {
    return game.clickUntil(x, y, changedFrom(screen, screen.whole(), NEXT_SCREEN), SCREEN_WAIT_MS, &screen);
}

}  // namespace

std::ostream& operator<<(std::ostream& out, const Cell& c) {
    return out << "(" << c.x << ", " << c.y << ", " << c.z << ")";
}

SlotGrid::SlotGrid() : cells(static_cast<size_t>(SIZE_X) * SIZE_Y * SIZE_Z, 0) {}

void SlotGrid::set(int32_t x, int32_t y, int32_t z, uint8_t value) {
    // z runs fastest, then y, then x: (1, 2, 3) lands at 16384 + 512 + 3 = 16899. Coordinates must
    // stay inside the grid; a y of 64 would name the cell at y 0 of the next x.
    cells[static_cast<size_t>(x) * SIZE_Y * SIZE_Z + static_cast<size_t>(y) * SIZE_Z + static_cast<size_t>(z)] = value;
}

void SlotGrid::fill(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t top, uint8_t value) {
    for (int32_t x = x0; x <= x1; ++x)
        for (int32_t z = z0; z <= z1; ++z)
            for (int32_t y = 0; y <= top; ++y) set(x, y, z, value);
}

bool writeSlot(const std::string& gameDir, const SlotGrid& grid, const Cell& spawn,
               const std::vector<SlotAnimal>& herd) {
    std::vector<kw::Animal> animals;
    animals.reserve(herd.size());
    // A fixed seed, so the herd gets the same draws in each run.
    kw::GameRandom random(1);
    for (const SlotAnimal& a : herd) animals.emplace_back(a.x, a.y, a.z, a.kind, random);
    const std::string base = gameDir + "/World1.dump";
    // Stops at the first file that fails, leaving those before it written. The count in .adescr
    // must match the herd encoded in .animals.
    return write(base, grid.bytes()) && write(base + ".spawnpos", le32({spawn.x, spawn.y, spawn.z})) &&
           write(base + ".edescr", le32({0})) && write(base + ".entities", {}) &&
           write(base + ".adescr", le32({static_cast<int32_t>(animals.size())})) &&
           write(base + ".animals", kw::encodeAnimals(animals));
}

std::optional<Cell> savedSpawn(const std::string& gameDir) {
    const std::vector<unsigned char> b = fileBytes(gameDir + "/World1.dump.spawnpos");
    if (b.size() != 12) return std::nullopt;
    const auto at = [&](size_t i) {
        // Widened to unsigned before shifting, as a top byte of 128 or more would not fit a signed
        // int shifted by 24.
        return static_cast<int32_t>(static_cast<uint32_t>(b[i]) | static_cast<uint32_t>(b[i + 1]) << 8 |
                                    static_cast<uint32_t>(b[i + 2]) << 16 | static_cast<uint32_t>(b[i + 3]) << 24);
    };
    return Cell{at(0), at(4), at(8)};
}

bool loadSlot(GameDriver& game) {
    Screenshot screen = game.waitForSteadyScreen(SCREEN_WAIT_MS, 3.0);
    return screen.valid() && clickTo(game, COLUMN_X, LOAD_WORLD_Y, screen) &&
           clickTo(game, WORLDS_LOAD_X, WORLDS_LOAD_Y, screen) && clickTo(game, COLUMN_X, PERFORMANCE_Y, screen) &&
           game.waitForScreen(hudStatsShown, WORLD_WAIT_MS) &&
           game.waitForSteadyScreen(SETTLE_WAIT_MS, HERD_MOVES).valid();
}

void holdKeys(GameDriver& game, const std::vector<std::string>& keys, int ms) {
    for (const std::string& k : keys) game.send("keydown " + k);
    game.sleepMs(ms);
    // Let go in the opposite order, as a hand does: Shift last.
    for (auto k = keys.rbegin(); k != keys.rend(); ++k) game.send("keyup " + *k);
}

std::optional<Screenshot> openPause(GameDriver& game) {
    // The view must rest first, or its own movement could pass for the pause screen.
    const Screenshot played = game.waitForSteadyScreen(SETTLE_WAIT_MS, HERD_MOVES);
    if (!played.valid()) return std::nullopt;
    if (!game.holdKeyUntil("Escape", changedFrom(played, played.centre(100), 3.0))) return std::nullopt;
    Screenshot paused = game.waitForSteadyScreen();
    if (!paused.valid()) return std::nullopt;
    return paused;
}

std::optional<Cell> leaveByPause(GameDriver& game) {
    // This shot is of a screen at rest, so the tiny threshold below is enough to notice the
    // highlight move.
    const std::optional<Screenshot> paused = openPause(game);
    if (!paused) return std::nullopt;
    // The highlight moves from Resume to Leave world.
    if (!game.holdKeyUntil("Down", changedFrom(*paused, paused->whole(), 0.05))) return std::nullopt;
    // The spawn file is read only after this wait; sooner, it could still hold the cell writeSlot
    // put there.
    if (!game.holdKeyUntil("Return", [](const Screenshot& s) { return !hudStatsShown(s); })) return std::nullopt;
    // The world was saved before the menu came.
    return savedSpawn(game.dir());
}

}  // namespace kwtest
