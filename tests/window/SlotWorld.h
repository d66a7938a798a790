// A world slot a test lays out cell by cell in a game directory, and the
// steps a player takes with it in a 400 x 300 window: Load World and
// Performance from the main menu, and Escape, Down and Enter on the pause
// screen to leave the world, which saves it. Where the body stood is read
// back from the spawn file the save wrote (the eye's cell).
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "window/GameDriver.h"

namespace kwtest {

// The cell the spawn file names.
struct Cell {
    int32_t x, y, z;
    bool operator==(const Cell& o) const { return x == o.x && y == o.y && z == o.z; }
};
std::ostream& operator<<(std::ostream& out, const Cell& c);

// The grid of a slot, all air at first.
class SlotGrid {
public:
    SlotGrid();
    void set(int32_t x, int32_t y, int32_t z, uint8_t value);
    // Cells y 0..top of every column with x in x0..x1 and z in z0..z1 (inclusive).
    void fill(int32_t x0, int32_t x1, int32_t z0, int32_t z1, int32_t top, uint8_t value = 1);
    const std::vector<unsigned char>& bytes() const { return cells; }

private:
    std::vector<unsigned char> cells;
};

// An animal of the slot's herd, at its feet's position.
struct SlotAnimal {
    float x, y, z;
    int32_t kind;
};

// Writes slot 1 of a game directory: the grid, the spawn cell, the herd and
// no entities.
bool writeSlot(const std::string& gameDir, const SlotGrid& grid, const Cell& spawn,
               const std::vector<SlotAnimal>& herd = {});
// The cell of slot 1's spawn file; none when it holds no whole cell.
std::optional<Cell> savedSpawn(const std::string& gameDir);

// From the main menu of a 400 x 300 game: Load World, Load, Performance,
// until the world is drawn and at rest. False when a step led nowhere.
bool loadSlot(GameDriver& game);
// Holds keys (xdotool's names, pressed in this order) a while in play, as
// a player walks.
void holdKeys(GameDriver& game, const std::vector<std::string>& keys, int ms);
// In play, the view at rest (a herd may walk in it): Escape opens the
// pause screen; the shot of it.
std::optional<Screenshot> openPause(GameDriver& game);
// Escape, Down, Enter: Leave world, until the main menu is up; the spawn
// cell the save wrote.
std::optional<Cell> leaveByPause(GameDriver& game);

}  // namespace kwtest
