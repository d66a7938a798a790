#include <benchmark/benchmark.h>

#include "Core/Geometry.h"

namespace {

void BM_IntersectNearest(benchmark::State& state) {
    // A strip of 200 triangles across the ray, as a pick of many candidate faces.
    std::vector<float> tris;
    for (int i = 0; i < 200; ++i) {
        float z = 1.0f + i;
        float t[9] = {-1, -1, z, 1, -1, z, 0, 1, z};
        tris.insert(tris.end(), t, t + 9);
    }
    kw::Ray ray(kw::Vec3(0, 0, 0), kw::Vec3(0, 0, 1));
    for (auto _ : state) {
        kw::Vec3 hit;
        benchmark::DoNotOptimize(kw::intersectNearest(ray, tris.data(), tris.size(), hit));
        benchmark::DoNotOptimize(hit);
    }
}
BENCHMARK(BM_IntersectNearest);

}  // namespace
