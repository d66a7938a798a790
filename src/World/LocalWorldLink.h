// The link of a world played in this process: it owns the simulation and
// hands every action straight to it.
#pragma once

#include <memory>

#include "World/IWorldLink.h"
#include "World/WorldSimulation.h"

namespace kw {

class LocalWorldLink : public IWorldLink {
public:
    explicit LocalWorldLink(std::unique_ptr<WorldSimulation> simulation) : simulation(std::move(simulation)) {}

    WorldSimulation& world() override { return *simulation; }
    bool tick(uint32_t frameMs, uint32_t now, const PlayerBody& player) override {
        return simulation->tick(frameMs, now, player.position);
    }
    void dig(PlayerBody& player, const BlockPos& t, int32_t face, uint32_t now) override {
        simulation->dig(player, t, face, now);
    }
    void put(PlayerBody& player, const BlockPos& t, int32_t face, uint8_t& selectedItem, uint32_t now) override {
        simulation->put(player, t, face, selectedItem, now);
    }
    void hitAnimal(int32_t index) override { simulation->hitAnimal(index); }
    SaveOutcome save(const Vec3& playerPosition, uint32_t now) override {
        return simulation->save(playerPosition, now);
    }

private:
    std::unique_ptr<WorldSimulation> simulation;
};

}  // namespace kw
