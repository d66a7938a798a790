/*
 * Runs one world from its making or loading to its end: constructors fill the terrain, build()
 * hangs the herd, rails, explosives and keeper on it, and startJournal() comes last. Changes reach
 * the disk by two ways, the keeper writing the whole world now and then and the journal appending
 * edits in between, with a save mark tying the two together. A player's action runs the click
 * rules, which call back into this object for their effects, and is then committed to the journal
 * in the actor's name. tick() does the same for what the world changed by itself. A mirror has
 * neither journal nor saves.
 */
#include "World/WorldSimulation.h"

#include <cstdio>
#include <ctime>

#include "Core/Random.h"
#include "World/AnimalHerd.h"
#include "World/Entity.h"
#include "World/IWorldEvents.h"
#include "World/JournalCells.h"
#include "World/MovementWorld.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/TntManager.h"
#include "World/WorldFiles.h"
#include "World/WorldSlots.h"

namespace kw {

namespace {

// A report gets the bare line; the newline is added only for standard output.
void tell(const std::function<void(const std::string&)>& report, const std::string& line) {
    if (report) {
        report(line);
    } else {
        std::printf("%s\n", line.c_str());
    }
}

}  // namespace

// The keeper owns no slot yet, so startJournal() makes the journal here but leaves it unattached
// until the first save that claims a slot.
WorldSimulation::WorldSimulation(int32_t source, int32_t seed, int32_t wishedSlot, const WorldOptions& options,
                                 uint32_t now, IWorldEvents* events_)
    : events(events_), dayClock(now, options.dayCycle), written(options.written) {
    terrain = std::make_unique<Terrain>(source, seed, random);
    // The random columns follow the clock, not the seed: no one can make them again.
    if (source != TERRAIN_RANDOM) origin = WorldOrigin{source, seed};
    worldIndex = wishedSlot;
    keeper = std::make_unique<WorldKeeper>(WorldKeeper::forNewWorld(wishedSlot, now));
    build(options.animals);
    startJournal(options);
}

WorldSimulation::WorldSimulation(const std::string& slotFileName, const WorldOptions& options, uint32_t now,
                                 IWorldEvents* events_)
    : events(events_), dayClock(now, options.dayCycle) {
    const auto clockSeed = static_cast<unsigned>(std::time(nullptr));
    // The stream is seeded from the clock, so loading one slot twice, seconds apart, does not
    // replay the same random events.
    random.reseed(clockSeed);
    terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, static_cast<int32_t>(clockSeed), random);
    terrain->loadBlocks(slotFileName);
    terrain->loadEntities(slotFileName);
    worldIndex = parseSlotNumber(slotFileName);
    // What was accepted after the last save, before anything watches the grid.
    JournalReplay replay;
    // The replay changes the grid before build() adds the keeper as an observer, so the keeper
    // hears nothing of it and has to be notified by hand further down.
    if (options.journal && worldIndex > 0) {
        replay = replayJournal(journalFileName(slotFileName), *terrain,
                               [&options](const std::string& line) { tell(options.report, line); });
    }
    // A file whose name gives no slot number is treated as a new world: it owns no slot, and its
    // first save takes one that is free.
    keeper = std::make_unique<WorldKeeper>(worldIndex > 0 ? WorldKeeper::forSlot(worldIndex, now)
                                                          : WorldKeeper::forNewWorld(firstFreeSlot(), now));
    BlockPos spawn{-1, -1, -1};
    if (loadSpawnPos(slotFileName, spawn)) savedSpawn = spawn;
    int32_t source = 0, seed = 0;
    if (loadOrigin(slotFileName, source, seed)) {
        origin = WorldOrigin{source, seed};
        originWritten = true;
    }
    build(options.animals);
    herd->load(slotFileName);
    // Journaled animals come after the herd's own file, each at the middle of its cell: a record
    // at (3, 10, 7) gives 3.5, 10.5, 7.5. spawnAnimal() still applies the limit, so a full herd
    // takes none of them.
    for (const BlockPos& a : replay.animals) spawnAnimal(a.x + 0.5f, a.y + 0.5f, a.z + 0.5f);
    replayedEdits = replay.applied;
    // Must be set before startJournal(): attachJournal() reads it to decide whether the journal is
    // continued or emptied.
    loadedFromSlot = worldIndex > 0;
    // The replayed world differs from the saved one until it is saved again.
    if (replay.applied > 0 || !replay.animals.empty()) keeper->notify(BlockPos(0, 0, 0));
    startJournal(options);
}

// The keeper is made only because build() registers one with the terrain; tick() and save() return
// on a mirror before they would ask it to write.
WorldSimulation::WorldSimulation(const WorldSnapshot& snapshot, uint32_t now, IWorldEvents* events_)
    : events(events_), dayClock(now, false), mirror(true) {
    terrain = std::make_unique<Terrain>(TERRAIN_EMPTY, 0, random);
    terrain->loadBlocksFrom(snapshot.grid.data(), snapshot.grid.size());
    terrain->replaceEntities(snapshot.entities);
    keeper = std::make_unique<WorldKeeper>(WorldKeeper::forNewWorld(-1, now));
    dayClock.setLevel(snapshot.daylight);
    build(true);
    replaceAnimals(snapshot.animals);
}

WorldSnapshot WorldSimulation::snapshot() const {
    WorldSnapshot s;
    s.grid.assign(terrain->rawBlocks(), terrain->rawBlocks() + TERRAIN_CELLS);
    s.entities = terrain->allEntities();
    for (int32_t i = 0; i < herd->count(); ++i) s.animals.push_back(herd->animalAt(i));
    s.daylight = dayClock.level();
    return s;
}

void WorldSimulation::replaceAnimals(const std::vector<Animal>& animals) {
    herd->clearAnimals();
    for (const Animal& a : animals) herd->addAnimal(a);
}

// Needs the terrain and the keeper in place. The rails come before the movement world, which takes
// their address, and the keeper starts watching last, so nothing done to the grid earlier counts
// as an unsaved change.
void WorldSimulation::build(bool animals) {
    herd = std::make_unique<AnimalHerd>(terrain.get(), &random, animals);
    rails = std::make_unique<RailManager>(terrain.get());
    movementWorld = std::make_unique<MovementWorld>(terrain.get(), rails.get());
    explosives = std::make_unique<TntManager>(static_cast<IBurstSink*>(this), terrain.get(), &random,
                                              static_cast<IBlastWatcher*>(this));
    terrain->addObserver(keeper.get());
}

// The order is spelled out because the members' own reverse order would destroy the keeper before
// the terrain that holds its address as an observer.
WorldSimulation::~WorldSimulation() {
    // The explosives, the rails and the journal refer to the terrain; the keeper watches it.
    journal.reset();
    explosives.reset();
    movementWorld.reset();
    rails.reset();
    herd.reset();
    terrain.reset();
    keeper.reset();
}

void WorldSimulation::startJournal(const WorldOptions& options) {
    defaultActor = options.actor;
    report = options.report;
    if (!options.journal || mirror) return;
    // Without a clock from the options every record is stamped 0.
    std::function<uint64_t()> clock = options.wallClockMs ? options.wallClockMs : [] { return uint64_t(0); };
    journal = std::make_unique<WorldJournal>(*terrain, options.journalLimits, std::move(clock));
    attachJournal();
}

// May be called again at any time: it does nothing once attached or while no slot is owned. After
// a failed open, the next successful save tries again.
void WorldSimulation::attachJournal() {
    if (!journal || journal->isAttached() || keeper->ownedSlot() <= 0) return;
    const std::string path = journalFileName(worldFileName(keeper->ownedSlot()));
    if (!journal->attach(path, !loadedFromSlot)) tell(report, "Edit journal not kept: cannot open " + path);
}

void WorldSimulation::spawnHerd(const Vec3& around) { herd->spawnHerd(around); }

bool WorldSimulation::tick(uint32_t frameMs, uint32_t now, const Vec3& savePosition) {
    if (mirror) return false;
    dayClock.step(now);
    explosives->update(now);
    herd->update(frameMs, now);
    // What the explosives and the herd changed is committed now under the empty name, or the next
    // player's commit would take it in that player's name.
    if (journal) journal->commit("");
    AnimalHerd* animalsToSave = herd.get();
    const bool tried = written && keeper->tick(now, *terrain, savePosition, [animalsToSave](const std::string& name) {
        return animalsToSave->save(name);
    });
    if (tried) keepOrigin();
    // The keeper's tick tells only that a save was tried. The unsaved flag comes down only when
    // every file was written, so a failed save sets no mark and the records since the last one
    // would still be replayed.
    if (tried && !keeper->hasUnsavedChanges()) journalSaved();
    if (journal) journal->sync();
    return tried;
}

void WorldSimulation::keepOrigin() {
    // After the grid file: a slot cut off before its origin is only a slot
    // whose joiners download the whole grid.
    if (originWritten || !origin || keeper->ownedSlot() == -1) return;
    // A failed write leaves the flag down, so the next save attempt tries the origin again.
    originWritten = saveOrigin(worldFileName(keeper->ownedSlot()), origin->source, origin->seed);
}

EditContext WorldSimulation::editContext(PlayerBody& player) { return EditContext{*terrain, *rails, player, *this}; }

void WorldSimulation::dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now, const std::string& actor) {
    if (!Terrain::inBounds(t.x, t.y, t.z)) return;
    // The click rules may call armExplosives(), which is handed no time and takes it from here.
    actionTime = now;
    EditContext ctx = editContext(player);
    digBlock(ctx, t, face);
    if (journal) journal->commit(actorOr(actor));
}

void WorldSimulation::put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now,
                          const std::string& actor) {
    const BlockPos n = neighbourAcross(t, face);
    if (!Terrain::inBounds(n.x, n.y, n.z)) return;
    actionTime = now;
    EditContext ctx = editContext(player);
    // Animals and the cart are not cells, so the commit does not cover them; comparing the state
    // before and after tells whether the item placed one. With the herd at its limit the count
    // stays the same and no record is written.
    const int32_t animalsBefore = herd->count();
    const bool cartBefore = rails->isCartPlaced();
    const Vec3 cartAt = rails->getCartPos();
    putItem(ctx, t, n, face, selectedItem);
    if (!journal) return;
    journal->commit(actorOr(actor));
    if (herd->count() > animalsBefore) journal->note(JournalKind::Animal, n, actorOr(actor));
    // A cart counts as put down when there was none before or when it now stands elsewhere.
    if (rails->isCartPlaced() && (!cartBefore || !(rails->getCartPos() == cartAt))) {
        journal->note(JournalKind::Cart, n, actorOr(actor));
    }
}

void WorldSimulation::hitAnimal(int32_t index) {
    if (index < 0 || index >= herd->count()) return;
    herd->animalAt(index).hit();
}

SaveOutcome WorldSimulation::save(const Vec3& playerPosition, uint32_t now) {
    if (mirror || !written) return SaveOutcome::NothingChanged;
    AnimalHerd* animalsToSave = herd.get();
    const SaveOutcome outcome = keeper->saveNow(
        *terrain, playerPosition, [animalsToSave](const std::string& name) { return animalsToSave->save(name); }, now);
    // Runs whatever the outcome: a save can claim its slot with the grid file and still fail on a
    // side file. Without a slot it does nothing.
    keepOrigin();
    if (outcome == SaveOutcome::Saved) journalSaved();
    return outcome;
}

// Call only after a complete save, since a later load skips all records ahead of the mark set
// here.
void WorldSimulation::journalSaved() {
    if (!journal) return;
    // A new world journals from its first save on, when it owns its slot.
    attachJournal();
    journal->saved();
}

bool WorldSimulation::hasJournal() const { return journal && journal->isAttached(); }

std::vector<JournalRecord> WorldSimulation::cellHistory(const BlockPos& cell, size_t count) {
    if (!journal || !Terrain::inBounds(cell.x, cell.y, cell.z)) return {};
    JournalFilter only;
    only.byCell = true;
    only.x = static_cast<uint8_t>(cell.x);
    only.y = static_cast<uint8_t>(cell.y);
    only.z = static_cast<uint8_t>(cell.z);
    // The kw:: picks the free function; the bare name would find this method.
    return kw::cellHistory(journal->records(only), cell.x, cell.y, cell.z, count);
}

UndoPlan WorldSimulation::undo(const std::string& player, int32_t minutes) {
    if (!journal) return {};
    const uint64_t now = journal->nowMs();
    // Worked in 64 bits, with a negative count taken as 0. Ten minutes make 600000 ms: at clock
    // 1000000 the undo reaches back to 400000, and at 500000 it stops at 0 instead of wrapping
    // round.
    const uint64_t span = uint64_t(minutes > 0 ? minutes : 0) * 60 * 1000;
    JournalFilter only;
    only.sinceMs = now > span ? now - span : 0;
    only.byPlayer = true;
    only.player = player;
    // records() first commits pending changes, so the plan is made from a journal that is up to
    // date with the grid.
    UndoPlan plan = planUndo(journal->records(only), *terrain, player, only.sinceMs);
    for (const CellRestore& r : plan.restores) {
        setJournalCell(*terrain, r.pos.x, r.pos.y, r.pos.z, r.value, r.entities);
        // The rail set follows the cell's rail entity, as the click rules keep it.
        rails->removeRail(r.pos);
        if (!terrain->entitiesAt(r.pos.x, r.pos.y, r.pos.z, ENTITY_RAIL).empty()) rails->addRail(r.pos);
    }
    // Committed at once, so that the restores do not end up in the name of whoever acts next.
    journal->commit("");
    return plan;
}

void WorldSimulation::startExplosion(int32_t x, int32_t y, int32_t z, int32_t tile, int32_t floorY) {
    // Drawn even when no one shows it, so that the stream does not depend on the viewer.
    const BurstCloud cloud = drawBurstCloud(BlockPos{x, y, z}, tile, floorY, random);
    if (events) events->burst(cloud);
}

void WorldSimulation::startPut() {
    if (events) events->put();
}

void WorldSimulation::startSwing() {
    if (events) events->swing();
}

void WorldSimulation::playEffect(SoundId id) {
    if (events) events->sound(id);
}

void WorldSimulation::armExplosives(const BlockPos& cell) { explosives->arm(cell.x, cell.y, cell.z, actionTime); }

void WorldSimulation::spawnAnimal(float x, float y, float z) {
    // Checked before any draw, so a refused animal leaves the shared random stream where it was.
    if (herd->count() >= MAX_ANIMALS) return;
    const int32_t kind = random.next() % 2;
    herd->addAnimal(Animal(x, y, z, kind, random));
}

void WorldSimulation::blastWentOff(const BlockPos&) {
    if (events) events->sound(SoundId::Dig);
}

// The rail set is kept apart from the grid, so a blasted cell has to be taken out of it here.
void WorldSimulation::blockBlasted(const BlockPos& pos) { rails->removeRail(pos); }

}  // namespace kw
