// The notebook's photo album (its Album tab, switched off in this game):
// eleven story photos, four to a double page, each put together from four
// pieces that show as the top level reaches them. A complete photo unlocks
// its album level; a won album level unlocks a reward from the game server,
// after which the photo opens with its story text.
//
// Photo states, worked out when the photos are built: 1 pieces missing, 2
// complete (its level can be started), 3 level won and reward not received
// (the gift shows), 4 reward received (the photo opens). The reward flags come
// from "Album/AlbumList" (the stored ones when it fails).
#pragma once

#include <memory>
#include <vector>

#include "app/garden/data/AlbumPhotos.h"
#include "engine/nodes/Layer.h"
#include "engine/nodes/Node.h"
#include "engine/nodes/Sprite.h"
#include "engine/Value.h"

namespace app {

class ExtraFunctionPanel;
class UIButton;
class VelkLabelTTF;

class PhotoAlbumPanel : public engine::Node {
public:
    static constexpr const char* MODULE = "AlbumPanel";
    static constexpr int PHOTOS_PER_PAGE = 4;
    static constexpr float LIST_DELAY_SEC = 0.01f;
    static constexpr engine::Color4B COFFEE{121, 92, 83, 255};
    static constexpr const char* ALBUM_GUIDE = "newbie_guide_album_show";

    static std::shared_ptr<PhotoAlbumPanel> create(ExtraFunctionPanel* notebook);

    /// The album shows no top bar of its own.
    void createTopBarBox() {}
    void onEnter() override { engine::Node::onEnter(); }

    /// The state (1..4) of photo `i` (from 1) by the top level, the won levels and the flags.
    [[nodiscard]] int photoState(int i) const;
    /// Shows the double page `index_page`; claims the reward of a won album level the notebook names.
    void layOut();
    void turnPage(int delta);
    /// "Album/Reward" for `rewardId`: the gift box in the notebook's place on success.
    void claimReward(int rewardId);
    void showPhotoDetail(int i);
    /// Starts photo `i`'s album level over the hidden album.
    void playAlbumLevel(int i);

    ExtraFunctionPanel* delegate = nullptr;  // the notebook, this page's owner
    std::shared_ptr<engine::LayerColor> bgLayer;
    std::shared_ptr<engine::Sprite> bg;
    int index_page = 1;
    std::vector<AlbumPhotos::Photo> AlbumQuestConfig;
    std::shared_ptr<VelkLabelTTF> labelPageLeft;
    std::shared_ptr<VelkLabelTTF> labelPageRight;
    std::shared_ptr<UIButton> btnNext;
    std::shared_ptr<UIButton> btnLast;

    [[nodiscard]] int pageCount() const;
    [[nodiscard]] const std::vector<engine::Node::Ptr>& photoNodes() const { return m_photos; }
    [[nodiscard]] const engine::Node::Ptr& detail() const { return m_detail; }

private:
    void requestList();
    void onList(const engine::Value& reply);
    void makePhotos();
    engine::Node::Ptr makePhoto(int i);
    void setAlbumShown(bool shown);

    std::map<std::string, bool> m_received;
    std::vector<engine::Node::Ptr> m_photos;
    engine::Node::Ptr m_detail;
    bool m_photosMade = false;
};

}  // namespace app
