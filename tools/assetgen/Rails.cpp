// Rail pieces. The world lays a rail cell on a block top with image-left at
// world +x and image-top at world +z, so a piece joining two directions
// runs between the matching image edges: a curve is a quarter circle around
// the corner the two edges share.
#include <cmath>

#include "Sprites.h"

namespace kw {

namespace {

constexpr float PI = 3.14159265f;
constexpr float GAUGE = 4.5f;  // track centre to each rail, texels

// Where a point lies on a piece: `across` is the signed distance from the
// track's centre line; `tie` the distance along the track to the middle of
// the nearest tie (measured at the point's own radius on curves, so ties
// keep their width).
struct Track {
    float across, tie;
};

float nearestTie(float along, float spacing) { return std::fmod(along, spacing) - spacing * 0.5f; }

Track trackAt(RailPiece piece, float x, float y) {
    switch (piece) {
        case RailPiece::AlongZ: return {x - 8.0f, nearestTie(y, 4.0f)};
        case RailPiece::AlongX: return {y - 8.0f, nearestTie(x, 4.0f)};
        default: break;
    }
    float cx = 0.0f, cy = 0.0f;
    if (piece == RailPiece::LeftBottom) cy = 16.0f;
    if (piece == RailPiece::RightBottom) cx = 16.0f, cy = 16.0f;
    if (piece == RailPiece::TopRight) cx = 16.0f;
    float dx = std::fabs(x - cx), dy = std::fabs(y - cy);
    float r = std::hypot(dx, dy);
    float angle = std::atan2(dy, dx);
    const float step = 0.5f * PI / 3.0f;
    return {r - 8.0f, nearestTie(angle, step) * r};
}

}  // namespace

Shader rail(const Ctx& c, RailPiece piece) {
    return [c, piece](float x, float y) {
        Track t = trackAt(piece, x, y);
        Rgba steel = c.space() ? hex(0x40e8ff) : hex(0xa8acb4);
        Rgba tie = c.space() ? hex(0x2c3240) : hex(0x6a4626);
        for (float side : {-GAUGE, GAUGE}) {
            float d = t.across - side;
            if (std::fabs(d) < 0.9f) {
                // Rounded top: bright towards the light, dark on the far rim.
                float l = d < -0.3f ? 1.25f : (d > 0.4f ? 0.7f : 1.0f);
                return shade(steel, l);
            }
        }
        float local = t.tie;
        if (std::fabs(local) < 1.0f && std::fabs(t.across) < 6.8f) {
            float l = local < -0.4f ? 1.15f : (local > 0.4f ? 0.8f : 1.0f);
            if (c.fine() && std::fabs(std::fabs(t.across) - GAUGE) < 1.4f && std::fabs(local) < 0.35f) l *= 0.6f;
            return shade(tie, l);
        }
        return TRANSPARENT;
    };
}

Shader railIcon(const Ctx& c) { return rail(c, RailPiece::AlongZ); }

}  // namespace kw
