// The garden's two fog tables (packaged or brought by a hot update): the
// chapter shadow's rings and the tiled fog's layers.
#include "app/garden/base/AreaMaskLayer.h"
#include "app/garden/base/FogLayer.h"
#include "engine/io/JsonLimits.h"
#include "tests/fuzz/FuzzSupport.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzz::writableFolder();
    auto json = engine::parseJsonWithin<nlohmann::ordered_json>(fuzz::asText(data, size));
    if (!json) return 0;
    const auto rings = app::AreaMaskLayer::parseConfig(*json);
    if (rings.size() > 4) std::abort();
    const auto fog = app::FogLayer::parseConfig(*json);
    for (const auto& layer : fog.layers)
        if (layer.size() != static_cast<size_t>(fog.width) * static_cast<size_t>(fog.height)) std::abort();
    return 0;
}
