// A short intro before the garden: a bird greets the player in four talk
// bubbles, then the scene leaves for the garden. Nothing in the game switches
// to it; it stands built as the way in it would be.
//
// Its commands run one after another: "talk" shows a line in the bubble and
// waits its delay (an action on the scene), "setname" asks the player for a
// name (the shop-name form) and goes on once it is stored; any other command
// is skipped. The shipped list holds four talk lines (2, 2, 3.5 and 3.5 s),
// so the scene asks for the garden 11 s after it enters. A line's "%s" is the
// player's name.
#pragma once

#include <deque>
#include <memory>
#include <string>

#include "app/GameScreen.h"
#include "engine/nodes/Scene.h"

namespace engine {
class Node;
class Scale9Sprite;
class Sprite;
}  // namespace engine

namespace velk {
class SkeletonNode;
}

namespace app {

class RichTextEx;

class OpenningScene : public engine::Scene, public GameScreen {
public:
    static constexpr const char* NAME = "OpenningScene";
    static constexpr const char* BACKGROUND = "gfx/garden/main/entrance.png";
    static constexpr const char* BUBBLE_FRAME = "talk_buuble_1.png";
    static constexpr const char* POINTER = "gfx/garden/storyPlay/talk_bubble_2.png";
    static constexpr const char* BIRD = "kiko.json";
    static constexpr const char* WAIT_LAYER = "colorLayer";
    static constexpr const char* WAIT_SPINE = "waitSpine";
    static constexpr int Z_WAIT = 60000;
    static constexpr int Z_BUBBLE = 100;
    static constexpr float BUBBLE_RAISE = 200.f;
    static constexpr float LINE_FONT_SIZE = 30.f;
    static constexpr float LINE_WIDTH = 350.f;
    static constexpr float BUBBLE_MIN_WIDTH = 370.f;
    static constexpr float BUBBLE_MIN_HEIGHT = 100.f;
    /// The question that skips the name entry for a player who already has a name: off.
    static constexpr bool SKIP_NAME_WHEN_KNOWN = false;

    struct Command {
        std::string cm;     // "talk", "setname", anything else is skipped
        float delay = 0.f;  // seconds after a talk line
        std::string text;   // the line, "%s" the player's name
    };

    static std::shared_ptr<OpenningScene> create();
    OpenningScene();

    /// Takes the curtain over, records the opening flag, builds the scene and runs the commands.
    void onEnter() override;

    /// Runs the first command left, or leaves for the garden when none is left.
    void runCommand();
    /// A talk line in the bubble, which grows to fit it.
    void showTalk(const std::string& text);
    /// "setname": the name entry; the name is sent, stored and the commands go on.
    void askName();
    /// The level locator on the default set in "normal", then the garden.
    void runScene();
    void showLoading() override;
    void hideLoading() override;

    [[nodiscard]] const std::deque<Command>& cmConfig() const { return m_cmConfig; }
    void setCommands(std::deque<Command> commands) { m_cmConfig = std::move(commands); }
    [[nodiscard]] const std::shared_ptr<velk::SkeletonNode>& bird() const { return m_bird; }
    [[nodiscard]] const engine::Node::Ptr& talkNode() const { return m_talkNode; }
    [[nodiscard]] const std::shared_ptr<engine::Scale9Sprite>& talkBg() const { return m_talkBg; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& talkDirIcon() const { return m_talkDirIcon; }
    [[nodiscard]] const std::shared_ptr<RichTextEx>& talkLabel() const { return m_talkLabel; }

    /// The four talk lines of the scene, in the current language.
    [[nodiscard]] static std::deque<Command> defaultCommands();

private:
    void build();
    void nextCommand();

    std::shared_ptr<velk::SkeletonNode> m_bird;
    engine::Node::Ptr m_talkNode;
    std::shared_ptr<engine::Scale9Sprite> m_talkBg;
    std::shared_ptr<engine::Sprite> m_talkDirIcon;
    std::shared_ptr<RichTextEx> m_talkLabel;
    std::deque<Command> m_cmConfig;
    bool m_built = false;
};

}  // namespace app
