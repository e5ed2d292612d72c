// A building element made from an element record: a still image (a frame of
// the garden sprite sheets, anchored at its bottom centre) or an animated
// skeleton, with a text label, the cells it blocks on the walk grid, its
// footprint, a selection blink and the quest step it belongs to.
//
// Construction blocks the record's cells on the path grid and makes the
// object at once; making or removing the object later (setObjVisible) sends
// "BuildingVisible" {id, visible} to "GardenScene".
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "app/garden/base/BaseElement.h"
#include "app/garden/base/ElementRecord.h"

namespace engine {
class Label;
}

namespace app {

/// The quest step whose repair shows this building.
struct QuestBinding {
    std::string questId;
    std::string step;
};

class BuildBase : public BaseElement {
public:
    static constexpr const char* LABEL_FONT = "fonts/Microsoft_Yahei.ttf";
    static constexpr float LABEL_FONT_SIZE = 40.f;
    static constexpr float IMAGE_SCALE_FACTOR = 0.7f;  // image records' scales are given against it
    static constexpr float SPINE_TIME_SCALE = 2.f;
    static constexpr engine::Color3B BLINK_COLOR{210, 200, 200};
    static constexpr float BLINK_HALF_SEC = 0.5f;
    static constexpr float DARK_FACTOR = 0.3f;

    /// The files a skeleton building is read from.
    struct SkeletonFiles {
        std::string json, atlas, texture;
    };

    static std::shared_ptr<BuildBase> create(const ElementRecord& record);

    [[nodiscard]] engine::Node::Ptr getObject() const { return m_obj; }
    [[nodiscard]] std::shared_ptr<engine::Label> getElementLabel() const { return m_elementLabel; }
    [[nodiscard]] const std::string& getBuildId() const { return m_buildId; }
    [[nodiscard]] ElementRecord::Type getBuildType() const { return m_buildType; }
    [[nodiscard]] const std::string& getImageName() const { return m_imageName; }
    [[nodiscard]] const std::string& getSpineName() const { return m_spineName; }
    [[nodiscard]] const std::string& getChapterId() const { return m_chapterId; }
    [[nodiscard]] const std::string& getLoopName() const { return m_loopName; }
    [[nodiscard]] const std::string& getAppearName() const { return m_appearName; }
    [[nodiscard]] const std::string& getTapName() const { return m_tapName; }
    [[nodiscard]] const std::string& getSkinName() const { return m_skinName; }
    /// The scale effects return to (1 unless the record gives one).
    [[nodiscard]] float getOriScale() const { return m_oriscale; }
    void setOriScale(float scale) { m_oriscale = scale; }
    /// The record's anchor as a map point.
    [[nodiscard]] const MapPoint& getOriPos() const { return m_oriPos; }
    [[nodiscard]] bool isObjShown() const { return m_isShow; }
    [[nodiscard]] const engine::Color3B& getOriColor() const { return m_oriColor; }

    void bindQuestInfo(const std::string& questId, const std::string& step) { m_questInfo = {questId, step}; }
    [[nodiscard]] const std::optional<QuestBinding>& getQuestInfo() const { return m_questInfo; }

    /// The record's z-order mode and footprint (each end pushed one cell width outward; an end
    /// the record does not give stands at node point (0, 0)).
    void applyPlacement(const ElementRecord& record);
    /// Makes (true) or removes (false) the image or skeleton object; reports a change.
    void setObjVisible(bool visible);
    /// Starts or stops the selection blink (nothing without an object or on the "mac" platform).
    void isSelected(bool selected);
    /// Darkens the object to 0.3 of its colour, or restores it; logs when there is no object.
    void setEnabledDark(bool dark);
    [[nodiscard]] bool isEnabledDark() const { return m_isEnabledDark; }
    /// The building tint on the object (shader::HslTintProgram: hue degrees, saturation offset,
    /// lightness amount).
    void setHueSaturationLightness(float hue, float saturation, float lightness);

    /// The text after "_c" within the last five characters of an image name ("" without one).
    [[nodiscard]] static std::string chapterOfImage(const std::string& imageName);
    /// Where a skeleton record's files are: its folder from the build resource table, else the chapter's.
    [[nodiscard]] static SkeletonFiles skeletonFiles(const ElementRecord& record);

    explicit BuildBase(const ElementRecord& record);

private:
    void applyRecord(const ElementRecord& record);
    void makeObject();
    void removeObject();

    std::string m_buildId;
    ElementRecord::Type m_buildType = ElementRecord::Type::Image;
    std::string m_imageName, m_spineName, m_chapterId;
    std::string m_loopName = "stop", m_appearName = "appear", m_tapName = "tap", m_skinName = "default";
    float m_oriscale = 1.f;
    MapPoint m_oriPos;
    bool m_isShow = false;
    engine::Node::Ptr m_obj;
    std::shared_ptr<engine::Label> m_elementLabel;
    engine::Color3B m_oriColor;
    std::optional<QuestBinding> m_questInfo;
    bool m_isEnabledDark = false;
    SkeletonFiles m_skeletonFiles;
};

}  // namespace app
