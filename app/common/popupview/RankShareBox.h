// Congratulates the player on overtaking one or more friends, on a score
// ranking ("score") or in level progress (any other kind), with the player
// beside the friend overtaken and two share buttons, which only check the
// network. Each showing is counted per day.
//
// Parameters, a list: kind, the player {name, score, uid}, the friends
// overtaken (a list of such records), the new rank n, the number of the score
// subtitle (nil counts as 0), callBack (run when the box closes).
#pragma once

#include <memory>
#include <string>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/Widgets.h"

namespace app {

class RankShareBox : public NewBox {
public:
    static constexpr const char* NAME = "RankShareBox";

    static std::shared_ptr<RankShareBox> create(const engine::Value& params);

    /// The friend shown: the only one, or the first with the greatest score (index from 0).
    [[nodiscard]] static size_t shownFriend(const engine::Value& friends);
    /// callBack first, then the base close.
    void onClose() override;
    /// Offline: the network warning; online nothing is sent.
    void onShare();

    [[nodiscard]] bool isScoreKind() const { return m_score; }
    [[nodiscard]] const std::shared_ptr<PhotoBox>& friendPhoto() const { return m_friendPhoto; }
    [[nodiscard]] const std::shared_ptr<UIButton>& shareButton(bool left) const { return left ? m_shareLeft : m_shareRight; }

    RankShareBox() = default;  // make_shared only

private:
    struct Keys {
        std::string title, subtitle, description;
    };
    [[nodiscard]] Keys keys() const;
    void build(const engine::Value& params);
    void buildScore(const engine::Value& player, const engine::Value& shown, double rank, const Keys& keys);
    void buildLevel(const engine::Value& player, const engine::Value& shown, const Keys& keys);
    std::shared_ptr<PhotoBox> addAvatar(const engine::Value& person, bool forSeveral, const engine::Vec2& position,
                                        float rotation);
    void addName(const engine::Value& person, bool withMore, const engine::Vec2& position, const std::string& name);

    bool m_score = false;
    bool m_several = false;
    double m_number = 0;
    engine::Value m_callBack;
    std::shared_ptr<PhotoBox> m_friendPhoto;
    std::shared_ptr<UIButton> m_shareLeft, m_shareRight;
};

}  // namespace app
