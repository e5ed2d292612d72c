// The world map's picture table "app.mapscene.Layout" (the global `layout`):
// the background tiles bottom first and the decoration animations, in map
// units with y up. Built only from a table that checks whole.
//
// The two windows pick the decorations a screen needs: spineWindow those around
// a level's height (the selected level's screen), cloudWindow those of the
// chapter that a cloud level closes. Each lists a decoration's files once,
// ordinary and 32-bit lists apart.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include <nlohmann/json_fwd.hpp>

#include "app/config/resources.h"
#include "engine/Types.h"

namespace app::mapscene {

class WorldLayout {
public:
    static constexpr const char* MODULE = "app.mapscene.Layout";
    static constexpr const char* GLOBAL = "layout";
    /// A decoration overlaps the window when within this factor of its extent.
    static constexpr float WINDOW_SLACK = 1.2f;

    /// A background record: [kind, image, {x, y}, [sx, sy], z, [w, h], flag].
    struct Frame {
        int kind = 1;
        std::string image;
        engine::Vec2 position;  // bottom-left corner
        engine::Vec2 pair{1.f, 1.f};
        int z = 1;
        engine::Size size;
        int flag = 0;
    };
    struct Animation {
        std::string name;  // file stem: name + ".json", ".atlas", ".pvr.ccz"
        bool rgb = false;  // its texture goes in the 32-bit list
        float posX = 0.f;
        float posY = 0.f;
        float oriY = 0.f;
        float height = 0.f;
        float ratioY = 1.f;  // > 0
        int runLevel = 0;
        /// Its vertical extent in map units after the scroll ratio.
        [[nodiscard]] float bottom() const { return (posY - oriY) / ratioY; }
        [[nodiscard]] float top() const { return bottom() + height / ratioY; }
    };
    struct Lists {
        ResourceList list;       // ordinary
        ResourceList rgba8888;   // 32-bit colour
    };

    [[nodiscard]] static std::optional<WorldLayout> fromJson(const nlohmann::json& json, std::string& why);

    [[nodiscard]] float mapHeight() const { return m_mapHeight; }
    [[nodiscard]] float mapWidth() const { return m_mapWidth; }
    [[nodiscard]] const std::string& spineAtlas() const { return m_spineAtlas; }
    [[nodiscard]] const std::vector<Frame>& frame() const { return m_frame; }
    [[nodiscard]] const std::vector<Animation>& animation() const { return m_animation; }

    /// The decorations overlapping the window that starts half `screenHeight` below `levelY` and is
    /// `screenHeight` / ratioY high: its bottom at most 1.2 x their top, its top at least 1.2 x their bottom.
    [[nodiscard]] std::vector<const Animation*> inWindow(float levelY, float screenHeight) const;
    [[nodiscard]] Lists spineWindow(float levelY, float screenHeight) const;
    /// The decorations whose runLevel lies strictly between cloudLevel - ScrollLevelNum - 5 and cloudLevel.
    [[nodiscard]] Lists cloudWindow(int cloudLevel) const;
    /// The files of these decorations, each name once, in table order.
    [[nodiscard]] static Lists entriesOf(const std::vector<const Animation*>& rows);

private:
    float m_mapHeight = 0.f;
    float m_mapWidth = 0.f;
    std::string m_spineAtlas;
    std::vector<Frame> m_frame;
    std::vector<Animation> m_animation;
};

}  // namespace app::mapscene
