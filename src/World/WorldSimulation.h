// One world's whole life, without a window: the terrain with its entities,
// the rails and the cart, the herd, the armed explosives, the world keeper
// that writes it to its slot, and the world a body moves through. It is
// advanced by tick and changed by the players' actions, which apply the
// click rules (WorldEdit) and report their effects through IWorldEvents.
// The time always comes in as an argument; the simulation reads no clock,
// no settings and no window. The players' bodies are the callers'.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>

#include "Core/Random.h"
#include "World/DayClock.h"
#include "World/IBurstSink.h"
#include "World/JournalUndo.h"
#include "World/PlayerBody.h"
#include "World/WorldEdit.h"
#include "World/WorldJournal.h"
#include "World/WorldKeeper.h"
#include "World/WorldSnapshot.h"

namespace kw {

class AnimalHerd;
class IWorldEvents;
class MovementWorld;
class RailManager;
class Terrain;
class TntManager;

// A world holds at most this many animals; the animal item adds no more.
constexpr int32_t MAX_ANIMALS = 64;

// What a world is played with: its animals, and the day turning to night.
// The generator and seed a new world was made from.
struct WorldOrigin {
    int32_t source = 0;
    int32_t seed = 0;
};

struct WorldOptions {
    WorldOptions() = default;
    WorldOptions(bool animals_, bool dayCycle_) : animals(animals_), dayCycle(dayCycle_) {}

    bool animals = true;
    bool dayCycle = true;
    // Keep the edit journal beside the slot's files (once the world owns a
    // slot), stamped by wallClockMs, and replay it when the slot is loaded.
    bool journal = false;
    JournalLimits journalLimits;
    std::function<uint64_t()> wallClockMs;
    // The name actions are journaled in when the caller names nobody (the
    // player of a world played alone).
    std::string actor;
    // Where the journal's lines go (a skipped record, a journal that cannot
    // be kept); standard output when empty.
    std::function<void(const std::string&)> report;
    // False: a new world is never written to a slot, whatever changes (a
    // fuzzer's world, which must leave no files behind).
    bool written = true;
};

class WorldSimulation : private IEditEffects, private IBurstSink, private IBlastWatcher {
public:
    // A new world of the terrain source, generated from seed; it would like
    // slot wishedSlot once it is worth saving. Its day starts at now.
    WorldSimulation(int32_t source, int32_t seed, int32_t wishedSlot, const WorldOptions& options, uint32_t now,
                    IWorldEvents* events);
    // The saved world of a slot file "World<n>.dump"; a name that is no slot
    // is played as a new world that never overwrites a slot.
    WorldSimulation(const std::string& slotFileName, const WorldOptions& options, uint32_t now, IWorldEvents* events);
    // A copy of a world that another process runs (a server's). It changes
    // only from outside: its animals, explosives and day stand still in
    // tick, and it is never written anywhere.
    WorldSimulation(const WorldSnapshot& snapshot, uint32_t now, IWorldEvents* events);
    ~WorldSimulation() override;
    WorldSimulation(const WorldSimulation&) = delete;
    WorldSimulation& operator=(const WorldSimulation&) = delete;

    // A new world's first animals, around the player's start.
    void spawnHerd(const Vec3& around);
    // One frame at time now (ms): the day clock, at most one explosion, the
    // animals, and the autosave (around the player at savePosition). True
    // when the autosave tried to write the world.
    bool tick(uint32_t frameMs, uint32_t now, const Vec3& savePosition);

    // A player's actions on block t, clicked on face `face`, at time now.
    // actor: the name the journal keeps the change under (empty: the world's own actor).
    void dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now, const std::string& actor = "");
    // Puts selectedItem into the cell across the face; a door in the way is
    // toggled and leaves the door item in hand.
    void put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now,
             const std::string& actor = "");
    void hitAnimal(int32_t index);

    // Writes the world as the keeper decides (see WorldKeeper).
    SaveOutcome save(const Vec3& playerPosition, uint32_t now);

    Terrain& getTerrain() { return *terrain; }
    const Terrain& getTerrain() const { return *terrain; }
    RailManager& getRails() { return *rails; }
    AnimalHerd& getHerd() { return *herd; }
    const AnimalHerd& getHerd() const { return *herd; }
    TntManager& getExplosives() { return *explosives; }
    WorldKeeper& getKeeper() { return *keeper; }
    MovementWorld& getMovementWorld() { return *movementWorld; }
    int32_t getWorldIndex() const { return worldIndex; }
    float getDaylight() const { return dayClock.level(); }
    bool isMirror() const { return mirror; }
    // Where a generated world came from, when the same generator and seed
    // make it again anywhere (a loaded world has one when its slot keeps
    // the origin's file).
    const std::optional<WorldOrigin>& getOrigin() const { return origin; }
    // Who hears the effects from now on.
    void setEvents(IWorldEvents* listener) { events = listener; }
    // The world as one value (the grid, entities, animals and daylight).
    WorldSnapshot snapshot() const;
    // The herd becomes these animals (a mirror's herd, as its source sends it).
    void replaceAnimals(const std::vector<Animal>& animals);
    DayClock& getDayClock() { return dayClock; }
    // The spawn cell a loaded world's file gave, when it had one.
    const std::optional<BlockPos>& getSavedSpawn() const { return savedSpawn; }
    // The journal's records replayed when the slot was loaded.
    size_t getReplayedEdits() const { return replayedEdits; }
    // The journal file's syncs to the disk so far.
    uint64_t getJournalSyncs() const { return journal ? journal->syncCount() : 0; }
    // Whether changes are journaled (a world with a journal that owns its slot).
    bool hasJournal() const;
    // The last `count` changes of the cell, newest first, from the journal.
    std::vector<JournalRecord> cellHistory(const BlockPos& cell, size_t count);
    // Takes back what player changed in the last `minutes` (by the journal's
    // clock), newest first, on the cells that still hold what the player
    // left; the rails follow the cells. The restores are journaled as the
    // server's own change ("" names the server), so an undo can be undone.
    UndoPlan undo(const std::string& player, int32_t minutes);

private:
    void build(bool animals);
    // Starts the journal after whatever was replayed; attaches it once the world owns a slot.
    void startJournal(const WorldOptions& options);
    void attachJournal();
    void journalSaved();
    const std::string& actorOr(const std::string& actor) const { return actor.empty() ? defaultActor : actor; }
    EditContext editContext(PlayerBody& player);
    // Writes the origin beside the slot once the world owns one.
    void keepOrigin();

    // IEditEffects, IBurstSink, IBlastWatcher: the rules' effects.
    void startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) override;
    void startPut() override;
    void startSwing() override;
    void playEffect(SoundId id) override;
    void armExplosives(const BlockPos& cell) override;
    void spawnAnimal(float x, float y, float z) override;
    void blastWentOff(const BlockPos& pos) override;
    void blockBlasted(const BlockPos& pos) override;

    IWorldEvents* events;
    // The world's one random stream: the generators, the herd, the blasts
    // and the burst clouds draw from it in the order things happen.
    GameRandom random;
    DayClock dayClock;
    std::unique_ptr<Terrain> terrain;
    std::unique_ptr<WorldKeeper> keeper;
    std::unique_ptr<AnimalHerd> herd;
    std::unique_ptr<RailManager> rails;
    std::unique_ptr<MovementWorld> movementWorld;
    std::unique_ptr<TntManager> explosives;
    int32_t worldIndex = -1;
    std::optional<BlockPos> savedSpawn;
    // The time of the action being applied: arming explosives needs it.
    uint32_t actionTime = 0;
    bool mirror = false;
    bool written = true;
    std::optional<WorldOrigin> origin;
    std::unique_ptr<WorldJournal> journal;
    std::string defaultActor;
    std::function<void(const std::string&)> report;
    size_t replayedEdits = 0;
    bool loadedFromSlot = false;  // its journal, if any, is its own
    // Whether the slot holds the origin's file.
    bool originWritten = false;
};

}  // namespace kw
