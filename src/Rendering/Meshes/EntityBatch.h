// All entity quads of one chunk column (x0 <= x < x1, z0 <= z < z1) in one
// static mesh, drawn with one call. The chunk renderer creates and deletes
// it with its chunk and calls build after entity changes in the area and
// after daylight changes; the quads themselves come from EntityQuads. The
// caller sets up alpha testing and blending for draw.
#pragma once

#include <cstdint>
#include <memory>

namespace kw {

class IRailShapes;
class Mesh;
class Terrain;

class EntityBatch {
public:
    // Builds at once. rails may be null (every rail drawn straight).
    EntityBatch(Terrain* terrain, IRailShapes* rails, int32_t x0, int32_t x1, int32_t z0, int32_t z1, float daylight);
    virtual ~EntityBatch();

    // Rebuilds from the terrain's current entities; an emptied area drops its mesh.
    void build(float daylight);
    void draw();

    bool isEmpty() const { return empty; }
    const Mesh* getMesh() const { return mesh.get(); }

private:
    bool empty = true;
    Terrain* terrain;
    IRailShapes* rails;
    int32_t x0, x1, z0, z1;
    std::unique_ptr<Mesh> mesh;
};

}  // namespace kw
