// Helpers shared by the world tests: a terrain on the heap, an observer
// that records what it is told, file bytes from int fields and a grid hash.
#pragma once

#include <cstdint>
#include <initializer_list>
#include <memory>
#include <ostream>
#include <vector>

#include "World/Terrain.h"

namespace kwtest {

inline std::unique_ptr<kw::Terrain> makeTerrain(int32_t source, int32_t seed = 0) {
    return std::make_unique<kw::Terrain>(source, seed);
}

struct Notice {
    kw::BlockPos pos;
    bool entity;
    int observer;
    bool operator==(const Notice& o) const { return pos == o.pos && entity == o.entity && observer == o.observer; }
};

inline std::ostream& operator<<(std::ostream& os, const Notice& n) {
    return os << "(" << n.pos.x << "," << n.pos.y << "," << n.pos.z << (n.entity ? " entity" : " cell") << " #"
              << n.observer << ")";
}

// Records every notification together with isEntityChange() at that moment.
class Recorder : public kw::Observer<kw::BlockPos> {
public:
    Recorder(const kw::Terrain& t, std::vector<Notice>& log, int id) : terrain(t), notices(log), self(id) {}
    void notify(const kw::BlockPos& p) override { notices.push_back({p, terrain.isEntityChange(), self}); }

private:
    const kw::Terrain& terrain;
    std::vector<Notice>& notices;
    int self;
};

// Little-endian int32 fields as file bytes.
inline std::vector<unsigned char> le32(std::initializer_list<int32_t> values) {
    std::vector<unsigned char> out;
    for (int32_t v : values) {
        uint32_t u = static_cast<uint32_t>(v);
        for (int i = 0; i < 4; ++i) out.push_back(static_cast<unsigned char>(u >> (8 * i)));
    }
    return out;
}

// FNV-1a over the whole grid.
inline uint64_t gridHash(const kw::Terrain& t) {
    uint64_t h = 1469598103934665603ull;
    const uint8_t* b = t.rawBlocks();
    for (size_t i = 0; i < kw::TERRAIN_CELLS; ++i) {
        h ^= b[i];
        h *= 1099511628211ull;
    }
    return h;
}

}  // namespace kwtest
