/*
 * Turns the fog table into one blurred shadow sprite per stage of progress and swaps sprites as
 * chapters open. Loading parses the rings once; a change of level then joins that level's rings
 * into one polygon, triangulates it at quarter size, blurs it and scales the picture back up. A
 * level without usable rings simply shows no shadow.
 */
#include "app/garden/base/AreaMaskLayer.h"

#include "app/garden/GardenManager.h"
#include "app/garden/base/Poly.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionEase.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "velk/ShadowLayer.h"

namespace app {

namespace {

constexpr int SHADOW_LEVELS = 4;
const engine::Vec2 SHADOW_CENTRE{4000.f, 3846.f};

// A missing or non-numeric field reads as 0, so a flawed entry does not stop the parsing.
float numberOr(const GardenJson& json, const char* key) {
    auto it = json.find(key);
    return it != json.end() && it->is_number() ? it->get<float>() : 0.f;
}

}  // namespace

std::shared_ptr<AreaMaskLayer> AreaMaskLayer::create() {
    auto layer = std::make_shared<AreaMaskLayer>();
    layer->loadConfig();
    return layer;
}

void AreaMaskLayer::loadConfig() {
    // If the file cannot be read, the levels stay empty and no level gets a shadow.
    if (auto config = readGardenJsonFile(CONFIG_FILE)) m_levels = parseConfig(*config);
}

AreaMaskLayer::ShadowRings AreaMaskLayer::parseConfig(const GardenJson& config) {
    ShadowRings levels;
    auto layers = config.is_object() ? config.find("layers") : config.end();
    if (!config.is_object() || layers == config.end() || !layers->is_array()) {
        engine::logError("AreaMaskLayer: ", CONFIG_FILE, " has no layers");
        return levels;
    }
    // Entry 0 is skipped and level n reads entry n. A table with only three entries yields levels
    // 1 and 2.
    for (int level = 1; level <= SHADOW_LEVELS && static_cast<size_t>(level) < layers->size(); ++level) {
        std::vector<RingPart> parts;
        const auto& layer = (*layers)[static_cast<size_t>(level)];
        auto objects = layer.is_object() ? layer.find("objects") : layer.end();
        if (layer.is_object() && objects != layer.end() && objects->is_array()) {
            for (const auto& object : *objects) {
                if (!object.is_object()) continue;
                RingPart part{numberOr(object, "x"), numberOr(object, "y"), {}};
                auto line = object.find("polyline");
                if (line != object.end() && line->is_array())
                    for (const auto& point : *line)
                        if (point.is_object()) part.polyline.emplace_back(numberOr(point, "x"), numberOr(point, "y"));
                parts.push_back(std::move(part));
            }
        }
        // Pushed even when the layer had no objects: skipping it would shift later levels, which
        // are looked up at [level - 1].
        levels.push_back(std::move(parts));
    }
    return levels;
}

float AreaMaskLayer::opacityOf(int level) {
    switch (level) {
        case 1: return 0.85f;
        case 2: return 0.9f;
        case 3:
        case 4: return 0.86f;
        default: return 0.f;
    }
}

void AreaMaskLayer::loadShadowWithChpaterIds(const std::vector<int>& chapterIds) {
    // One open chapter gives level 4 and four give level 1; with none (5) or five (0) no shadow is
    // shown.
    const int level = 5 - static_cast<int>(chapterIds.size());
    // Repeating the same count neither restarts the fade nor blurs again.
    if (level == m_level) return;
    m_level = level;
    if (m_shadow) {
        m_shadow->runAction(engine::Sequence::create({
            engine::EaseSineOut::create(engine::FadeTo::create(FADE_SEC, FADE_OPACITY)),
            engine::RemoveSelf::create(),
        }));
        // The old sprite remains a child until its fade ends and RemoveSelf detaches it; only the
        // member lets go now, so the new shadow can take its place while the old one is still
        // fading.
        m_shadow = nullptr;
    }
    if (level >= 1 && level <= SHADOW_LEVELS) {
        m_shadow = createClipBlur(level);
        if (m_shadow) addChild(m_shadow);
    }
}

std::vector<float> AreaMaskLayer::shadowTriangles(int level) const {
    if (level < 1 || static_cast<size_t>(level) > m_levels.size() || m_levels[level - 1].empty()) return {};
    // All parts of the level are joined in table order into a single outline, so the order of
    // objects and points shapes the ring.
    Poly ring;
    for (const RingPart& part : m_levels[level - 1])
        for (const engine::Vec2& p : part.polyline)
            ring.push_coord((part.x + p.x) / REDUCTION, (MAP_HEIGHT - (part.y + p.y)) / REDUCTION);
    ring.close();
    std::vector<float> corners;
    for (const Poly::Triangle& triangle : ring.get_triangles())
        for (int vertex : triangle) {
            const Poly::Point p = ring.get_coord(vertex);
            corners.push_back(static_cast<float>(p.x));
            corners.push_back(static_cast<float>(p.y));
        }
    return corners;
}

std::shared_ptr<engine::Sprite> AreaMaskLayer::createClipBlur(int level) {
    // The same test as in shadowTriangles, made first so that an empty shape is not rendered and
    // blurred for nothing.
    if (level < 1 || static_cast<size_t>(level) > m_levels.size() || m_levels[level - 1].empty()) return nullptr;
    auto shadow = velk::ShadowLayer::create(shadowTriangles(level), opacityOf(level));
    auto sprite = utils::ScreenShotBlurWithSize(shadow, {BLUR_SIZE, BLUR_SIZE}, BLUR_RADIUS, BLUR_SAMPLES);
    if (!sprite) return nullptr;
    // Undoes the reduction: the 2000-point picture covers 8000 points of the map. Blurring small
    // also makes the 10-point radius look like 40.
    sprite->setScale(REDUCTION);
    sprite->setPosition(SHADOW_CENTRE);
    return sprite;
}

}  // namespace app
