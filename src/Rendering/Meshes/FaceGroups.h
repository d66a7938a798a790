// A section's faces grouped by the way they face, one group per face index
// (+z, -z, -x, +x, bottom, top), and which groups can face a camera. A face
// lying in the plane p of its axis faces the camera only when the eye is on
// its outer side of p, so a group whose every plane lies beyond the eye is
// all back faces and need not be sent to GL. Each group remembers the
// plane nearest to the eye's possible side (the lowest for +x, +y and +z
// faces, the highest for the others), cubes and fences alike. Pure: no GL.
#pragma once

#include <cstdint>

#include "Framework/Vec.h"
#include "World/Entity.h"

namespace kw {

struct SectionGroups {
    int32_t first[FACE_COUNT] = {};  // first vertex of the group
    int32_t count[FACE_COUNT] = {};  // its vertices; 0 for an empty group
    float plane[FACE_COUNT] = {};    // the group's outermost-reaching plane (see above)
};

// Axis of the faces of a group: 0 x, 1 y, 2 z; and whether they face up the axis.
constexpr int GROUP_AXIS[FACE_COUNT] = {2, 2, 0, 0, 1, 1};
constexpr bool GROUP_FACES_UP[FACE_COUNT] = {true, false, false, true, false, true};

// Bit g set: group g has faces and can hold a face turned towards the eye.
// A face seen exactly edge-on shows nothing, so an eye on a group's plane
// skips it.
inline unsigned facingGroups(const SectionGroups& groups, const Vec3& eye) {
    unsigned mask = 0;
    for (int g = 0; g < FACE_COUNT; ++g) {
        if (groups.count[g] == 0) continue;
        const float e = eye[GROUP_AXIS[g]];
        const bool facing = GROUP_FACES_UP[g] ? e > groups.plane[g] : e < groups.plane[g];
        if (facing) mask |= 1u << g;
    }
    return mask;
}

constexpr unsigned ALL_GROUPS = (1u << FACE_COUNT) - 1;


}  // namespace kw
