/*
 * Turns an element record into a map node that carries one child object, a sprite or a skeleton.
 * The constructor copies only the id, type and file names; create then runs applyRecord, which
 * blocks the cells, sets the placement and ends by making the object. Blinking and darkening both
 * go back to the colour read from the object when it was made.
 */
#include "app/garden/base/BuildBase.h"

#include "app/garden/MessageCenter.h"
#include "app/garden/astar/PathfindManager.h"
#include "app/shader/HslTintProgram.h"
#include "app/utils/utils_garden.h"
#include "engine/actions/ActionInterval.h"
#include "engine/ui/Label.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "velk/SpineCache.h"
#include "velk/VelkDevice.h"

namespace app {

std::shared_ptr<BuildBase> BuildBase::create(const ElementRecord& record) {
    auto building = std::make_shared<BuildBase>(record);
    building->applyRecord(record);
    return building;
}

BuildBase::BuildBase(const ElementRecord& record)
    : m_buildId(record.id), m_buildType(record.type), m_imageName(record.imageName), m_spineName(record.spineJson) {}

std::string BuildBase::chapterOfImage(const std::string& imageName) {
    // Only the last five characters are searched: "tree_c2" gives the tail "ee_c2" and so "2",
    // while a "_c" further to the front of a name is not found.
    const std::string tail = imageName.size() > 5 ? imageName.substr(imageName.size() - 5) : imageName;
    const auto mark = tail.find("_c");
    return mark == std::string::npos ? "" : tail.substr(mark + 2);
}

BuildBase::SkeletonFiles BuildBase::skeletonFiles(const ElementRecord& record) {
    // A folder from the resource table has one atlas and texture named "final". In a chapter
    // folder the texture goes by the image name instead: spineJson "fan" with image "fan_c2" reads
    // fan.json, fan.atlas and fan_c2.png from chapter2.
    if (auto folder = utils::getBuildSpinePath(record.spineJson))
        return {*folder + record.spineJson + ".json", *folder + "final.atlas", *folder + "final.pvr.ccz"};
    const std::string folder = "effect/garden/build/chapter" + chapterOfImage(record.imageName) + "/";
    return {folder + record.spineJson + ".json", folder + record.spineJson + ".atlas",
            folder + record.imageName + ".png"};
}

void BuildBase::applyRecord(const ElementRecord& record) {
    // The returned keys are kept because ElementManager later releases the building's cells by
    // them.
    if (!record.obstacles.empty()) setObstacles(PathfindManager::getInstance()->addObstaclesBlock(record.obstacles));
    applyPlacement(record);
    // An image record's 0.35 becomes 0.35 / 0.7 = 0.5, a skeleton record's 0.35 stays as it is,
    // and without a scale m_oriscale remains 1.
    if (record.scale) {
        // Image scales are written against the art's 0.7 export size.
        m_oriscale = record.type == ElementRecord::Type::Image ? *record.scale / IMAGE_SCALE_FACTOR : *record.scale;
        setScale(m_oriscale);
    }
    m_loopName = record.loop.value_or("stop");
    m_appearName = record.appear.value_or("appear");
    m_tapName = record.tap.value_or("tap");
    m_skinName = record.skin.value_or("default");
    m_chapterId = chapterOfImage(record.imageName);
    m_oriPos = record.pos;
    if (m_buildType == ElementRecord::Type::Spine) m_skeletonFiles = skeletonFiles(record);
    // Comes last because makeObject reads the skeleton files, skin and loop name set above.
    setObjVisible(true);
}

// Also run on a standing building when its record is read again, so an end that the record no
// longer gives is reset instead of keeping its old place.
void BuildBase::applyPlacement(const ElementRecord& record) {
    setIgnoreZoder(record.ignoreZoder);
    if (record.ignoreZoder && record.zorder) setLocalZOrder(*record.zorder);
    // Each footprint end is pushed one cell width outward.
    const MapPoint none = mapcoords::nodeToMap({0, 0});
    // The setters flip map points into node points, so a missing end is passed as the map point
    // that flips back to node (0, 0).
    setRegionLeftPos(record.leftPos ? MapPoint{record.leftPos->x - GardenConfig::tileWidth, record.leftPos->y} : none);
    setRegionRightPos(record.rightPos ? MapPoint{record.rightPos->x + GardenConfig::tileWidth, record.rightPos->y}
                                      : none);
}

void BuildBase::setObjVisible(bool visible) {
    // A call that changes nothing neither remakes the object nor sends a message.
    if (m_isShow == visible) return;
    if (visible) makeObject();
    else removeObject();
    m_isShow = visible;
    // On creation this is sent before ElementManager names the building and adds it to the layer,
    // so the id is taken from the record's copy and not from the node's name.
    engine::Value data = engine::Value::table();
    data.set("id", m_buildId);
    data.set("visible", visible);
    MessageCenter::getInstance()->SendMessage("GardenScene", "BuildingVisible", data);
}

void BuildBase::makeObject() {
    if (m_buildType == ElementRecord::Type::Image) {
        auto sprite = engine::Sprite::create("#" + m_imageName + ".png");
        sprite->setAnchorPoint({0.5f, 0.f});
        setTextureSize(sprite->getContentSize());
        m_obj = sprite;
    } else {
        auto skeleton = velk::SpineCache::getInstance()->getSpine(m_skeletonFiles.json, m_skeletonFiles.atlas,
                                                                  m_skeletonFiles.texture, 1.f);
        skeleton->setTimeScale(SPINE_TIME_SCALE);
        skeleton->setSkin(m_skinName);
        skeleton->addAnimation(0, m_loopName, true);
        m_obj = skeleton;
    }
    addChild(m_obj);
    // Made with the first object and kept when the object is removed, so hiding and showing again
    // does not add a second label.
    if (!m_elementLabel) {
        m_elementLabel = engine::Label::createWithTTF("", LABEL_FONT, LABEL_FONT_SIZE);
        m_elementLabel->setColor({255, 255, 255});
        m_elementLabel->setAnchorPoint({0.5f, 1.f});
        addChild(m_elementLabel);
    }
    m_oriColor = m_obj->getColor();
}

void BuildBase::removeObject() {
    engine::logDebug("removeObj--->id:", m_buildId);
    if (m_obj) m_obj->removeFromParent();
    m_obj.reset();
}

void BuildBase::isSelected(bool selected) {
    if (!m_obj || velk::VelkDevice::getPlatform() == "mac") return;
    if (selected) {
        // The blink returns to the colour the object has now, which may be the darkened one. One
        // round takes a second, half of it each way.
        const engine::Color3B from = m_obj->getColor();
        m_obj->runAction(engine::RepeatForever::create(engine::Sequence::create(
            {engine::TintTo::create(BLINK_HALF_SEC, BLINK_COLOR), engine::TintTo::create(BLINK_HALF_SEC, from)})));
    } else {
        m_obj->setColor(m_oriColor);
        m_obj->stopAllActions();
    }
}

void BuildBase::setEnabledDark(bool dark) {
    if (!m_obj) {
        engine::logWarning("BuildBase: ", getName(), " has no picture to darken");
        return;
    }
    // The object's colour multiplies every texel, so 0.3 of the original colour darkens
    // red, green and blue by that factor and leaves alpha alone.
    auto scaled = [](uint8_t c) { return static_cast<uint8_t>(c * DARK_FACTOR + 0.5f); };
    // Worked out from m_oriColor and not from the current colour, so darkening twice changes
    // nothing more: 200 becomes 60 both times. The 0.5 rounds to the nearest step, as in 255 to
    // 77.
    m_obj->setColor(dark ? engine::Color3B{scaled(m_oriColor.r), scaled(m_oriColor.g), scaled(m_oriColor.b)}
                         : m_oriColor);
    m_isEnabledDark = dark;
}

void BuildBase::setHueSaturationLightness(float hue, float saturation, float lightness) {
    if (!m_obj) return;
    shader::setshaderHSL(*m_obj, hue, saturation, lightness);
}

}  // namespace app
