// The chapter shadow's rings (from a map data table a hot update may bring):
// any ring ends, with at most n - 2 triangles whose corners are its points.
#include <cstring>
#include <vector>

#include "app/garden/base/Poly.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    std::vector<double> coords;
    for (size_t i = 0; i + 2 <= size && coords.size() < 512; i += 2) {
        int16_t value;
        std::memcpy(&value, data + i, sizeof value);
        coords.push_back(value);
    }
    app::Poly ring(coords);
    ring.close();
    const int n = ring.get_coord_count() - 1;
    const auto triangles = ring.get_triangles();
    if (ring.is_closed() && static_cast<int>(triangles.size()) > n - 2) std::abort();
    for (const auto& triangle : triangles)
        for (int vertex : triangle)
            if (vertex < 1 || vertex > n) std::abort();
    return 0;
}
