// A garden character's speech bubble: a short text or a small image above
// the character, which follows it while it walks, keeps its size on screen at
// every zoom of the map and stays inside the screen's left and right edges.
//
// The bubble is a full-screen layer that the garden scene adds to the map's
// scroll view (z 1001), so it moves with the map; its own scale is 1 / the
// map's zoom. While it is open (from showTalkBubble to exitChat) it places
// itself every 0.016 s; a closed bubble runs no job.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/nodes/Node.h"
#include "engine/Value.h"

namespace engine {
class Scale9Sprite;
class Sprite;
class Label;
}  // namespace engine

namespace app {

class BirdBase;

class BirdTalkBubble : public engine::Node {
public:
    using Callback = std::function<void()>;
    static constexpr const char* NODE_NAME = "BirdTalkBubble";
    static constexpr int Z_ORDER = 1001;  // on the map's scroll view
    static constexpr float PLACE_INTERVAL_SEC = 0.016f;
    static constexpr float OPEN_SEC = 0.2f;
    static constexpr float DEFAULT_DUR_SEC = 2.f;
    static constexpr float WRAP_WIDTH = 200.f;
    static constexpr float FONT_SIZE = 22.f;
    static constexpr const char* FONT = "fonts/Microsoft_Yahei.ttf";
    static constexpr const char* BODY_FRAME = "talk_buuble_1.png";
    static constexpr const char* TAIL_FRAME = "talk_bubble_2.png";
    static constexpr const char* DEFAULT_IMAGE = "emoj_heart.png";
    static constexpr float SPEAKER_WIDTH = 300.f;
    static constexpr float SPEAKER_HEIGHT = 250.f;

    /// The hidden bubble of the character `birdId`.
    static std::shared_ptr<BirdTalkBubble> create(const std::string& birdId);

    /// The character the bubble follows (found by its id on the map when none is given).
    void setBird(const std::weak_ptr<BirdBase>& bird) { m_bird = bird; }

    /// Closes the bubble and opens it anew with the talk data (`text` or `isImage` with `image`,
    /// `dur`, `keep`, `delay`); the callback runs `delay` seconds after the opening unless the
    /// bubble is closed or reopened first.
    void showTalkBubble(const engine::Value& data, Callback callback = nullptr);
    /// Clears the talk data, drops the pending sequences and callback, hides the bubble and
    /// stops its placement.
    void exitChat();
    /// Places the bubble over its character for the current zoom.
    void resetPos();

    [[nodiscard]] const std::string& getBirdId() const { return m_birdId; }
    [[nodiscard]] const engine::Value& getTalkData() const { return m_talkData; }
    [[nodiscard]] const engine::Node::Ptr& getTalkNode() const { return m_talkNode; }
    [[nodiscard]] const std::shared_ptr<engine::Scale9Sprite>& getTalkBg() const { return m_talkBg; }
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getTalkDirIcon() const { return m_talkDirIcon; }
    [[nodiscard]] std::shared_ptr<engine::Label> getTalkLabel() const;
    [[nodiscard]] const std::shared_ptr<engine::Sprite>& getTalkImage() const { return m_talkImage; }
    [[nodiscard]] bool isPlacing() const { return m_placing; }

    void onExit() override;

private:
    void build(const std::string& birdId);
    void enterChat(const engine::Value& data, Callback callback);
    void fillText(const std::string& text);
    void fillImage(const std::string& image);
    [[nodiscard]] std::shared_ptr<BirdBase> bird();
    [[nodiscard]] float mapZoom() const;
    void startPlacing();
    void stopPlacing();

    std::string m_birdId;
    std::weak_ptr<BirdBase> m_bird;
    engine::Node::Ptr m_talkNode;
    std::shared_ptr<engine::Scale9Sprite> m_talkBg;
    std::shared_ptr<engine::Sprite> m_talkDirIcon;
    engine::Node::Ptr m_talkLabel;
    std::shared_ptr<engine::Sprite> m_talkImage;
    engine::Value m_talkData;
    bool m_placing = false;
};

}  // namespace app
