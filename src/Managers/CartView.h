// Draws the rails' cart where the rails say it is: its mesh is built on the
// first draw, so the rails themselves stay plain logic without GL.
#pragma once

#include <memory>

namespace kw {

class Mesh;
class RailManager;

class CartView {
public:
    explicit CartView(const RailManager* rails);
    ~CartView();
    CartView(const CartView&) = delete;
    CartView& operator=(const CartView&) = delete;

    // Nothing while no cart is placed; lit by the daylight level (0..1).
    void draw(float daylight);

private:
    const RailManager* rails;
    std::unique_ptr<Mesh> mesh;
    float meshDaylight = -1.0f;
};

}  // namespace kw
