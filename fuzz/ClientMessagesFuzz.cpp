// What a player reads from a server: any bytes at all, decoded, and the
// cells and the cart among them applied to a world, which must stay whole.
#include <array>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "Network/NetClient.h"
#include "Network/NetProtocol.h"
#include "World/AnimalFiles.h"
#include "World/AnimalHerd.h"
#include "World/RailManager.h"
#include "World/Terrain.h"
#include "World/WorldFiles.h"
#include "World/WorldSimulation.h"

namespace {

kw::WorldSimulation& world() {
    static std::unique_ptr<kw::WorldSimulation> w = [] {
        kw::WorldSnapshot s;
        s.grid.assign(kw::TERRAIN_CELLS, 0);
        return std::make_unique<kw::WorldSimulation>(s, 0, nullptr);
    }();
    return *w;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (auto cells = kw::decodeCells(data, size)) {
        if (kw::encodeCells(*cells) != std::vector<unsigned char>(data, data + size)) std::abort();
        kw::applyCellStates(world(), *cells);
        // A cell named twice ends as its last state says.
        std::map<std::array<int16_t, 3>, kw::CellState> last;
        for (const kw::CellState& c : *cells) last[{c.x, c.y, c.z}] = c;
        for (const auto& [cell, c] : last) {
            if (world().getTerrain().getBlock(c.x, c.y, c.z) != c.value) std::abort();
            if (world().getTerrain().entitiesAt(c.x, c.y, c.z, kw::ENTITY_ANY).size() != c.entities.size()) {
                std::abort();
            }
        }
    }
    uint16_t count = 0;
    if (auto records = kw::decodeAnimalsMessage(data, size, count)) {
        unsigned char head[kw::ANIMAL_COUNT_BYTES];
        kw::encodeInt32(count, head);
        world().replaceAnimals(kw::parseAnimals(head, sizeof head, records->data(), records->size()));
    }
    (void)kw::decodeWelcome(data, size);
    (void)kw::decodeRefused(data, size);
    std::string why;
    if (auto closing = kw::decodeClosing(data, size, &why)) {
        // The words, when any, are a line the game can show, and encode back to the same bytes.
        if (!why.empty() && !kw::isChatText(why)) std::abort();
        if (kw::encodeClosing(*closing, why) != std::vector<unsigned char>(data, data + size)) std::abort();
        if (kw::endText(*closing, why).empty()) std::abort();
    }
    (void)kw::decodeWorldPart(data, size);
    (void)kw::decodePlayers(data, size);
    (void)kw::decodePlayerJoined(data, size);
    (void)kw::decodePlayerLeft(data, size);
    (void)kw::decodeDaylight(data, size);
    (void)kw::decodeBurst(data, size);
    (void)kw::decodePlaced(data, size);
    if (auto chat = kw::decodeChat(data, size)) {
        if (kw::encodeChat(*chat) != std::vector<unsigned char>(data, data + size)) std::abort();
        if (!kw::isChatText(chat->text)) std::abort();
    }
    if (auto roster = kw::decodeRoster(data, size)) {
        if (kw::encodeRoster(*roster) != std::vector<unsigned char>(data, data + size)) std::abort();
    }
    if (auto moves = kw::decodeHerdMoves(data, size)) {
        if (kw::encodeHerdMoves(*moves) != std::vector<unsigned char>(data, data + size)) std::abort();
        // Moved as a player moves its herd, every animal stays one the game can hold.
        kw::AnimalHerd& herd = world().getHerd();
        for (size_t i = 0; i < moves->size() && static_cast<int32_t>(i) < herd.count(); ++i) {
            kw::applyAnimalMove((*moves)[i], herd.animalAt(static_cast<int32_t>(i)));
            if (!kw::isValidAnimal(herd.animalAt(static_cast<int32_t>(i)))) std::abort();
        }
    }
    if (auto cart = kw::decodeCart(data, size)) {
        if (kw::encodeCart(*cart) != std::vector<unsigned char>(data, data + size)) std::abort();
        // Wherever the message puts the cart, it may be ridden on from there.
        kw::RailManager& rails = world().getRails();
        rails.setCartPose(
            kw::Vec3(kw::positionOf(cart->pose.x), kw::positionOf(cart->pose.y), kw::positionOf(cart->pose.z)),
            kw::degreesOf(cart->pose.angle));
        rails.accelerate(240.0f);
        (void)rails.moveCart(16);
    }
    return 0;
}
