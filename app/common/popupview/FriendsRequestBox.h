// The player's friends, two to a row, each with a tick: the ticked friends are
// sent lives (send mode) or asked for lives. All are ticked at first; the
// "all" tick shows exactly while every friend is ticked. Closing the box in
// send mode without sending still tells the server that lives were sent to
// nobody, as the daily send flag expects.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "engine/ui/TableView.h"

namespace app {

class FriendsRequestBox : public NewBox {
public:
    static constexpr const char* NAME = "FriendsRequestBox";
    static constexpr float ROW_HEIGHT = 95.f;
    static constexpr engine::Size TABLE_SIZE{580.f, 480.f};
    static constexpr const char* TICKED_IMAGE = "#new_bingo1.png";
    static constexpr const char* UNTICKED_IMAGE = "#add.png";

    /// `isSendLife` truthy: send lives; nil: ask for lives.
    static std::shared_ptr<FriendsRequestBox> create(const engine::Value& isSendLife);

    /// A friend's name as the bar shows it: 5 characters, or 3 when it holds multi-byte
    /// characters, then "..." when it was longer.
    [[nodiscard]] static std::string shortName(const std::string& name);

    /// Flips one friend's tick (index from 0).
    void toggleFriend(size_t index);
    /// Unticks everyone when all are ticked, else ticks everyone.
    void toggleAll();
    /// Sends the ticked friends' ids (offline: the network warning instead), then closes.
    void sendRequest();
    void onClose() override;

    [[nodiscard]] bool isSendLife() const { return m_isSendLife; }
    [[nodiscard]] const std::vector<int>& type() const { return m_type; }
    [[nodiscard]] int step() const { return m_step; }
    [[nodiscard]] bool allTickShown() const { return m_allOn && m_allOn->isVisible(); }
    [[nodiscard]] const std::shared_ptr<engine::TableView>& table() const { return m_table; }
    [[nodiscard]] const std::shared_ptr<UIButton>& sendButton() const { return m_send; }
    [[nodiscard]] const std::shared_ptr<UIButton>& allButton() const { return m_all; }
    /// The tick button of a friend whose bar is on screen, else nullptr.
    [[nodiscard]] std::shared_ptr<UIButton> tickButton(size_t index) const;

    FriendsRequestBox() = default;  // make_shared only

private:
    void build();
    void buildTable();
    [[nodiscard]] std::shared_ptr<engine::Node> makeFriendBar(size_t index);
    void refreshTicks();

    bool m_isSendLife = false;
    bool m_sent = false;
    engine::Value m_dataArr;
    std::vector<int> m_type;  // per friend: 1 ticked, 0 not
    int m_step = 0;           // friends not ticked
    std::shared_ptr<engine::Sprite> m_allOn;
    std::shared_ptr<UIButton> m_all;
    std::shared_ptr<UIButton> m_send;
    std::shared_ptr<engine::TableView> m_table;
    std::vector<std::weak_ptr<UIButton>> m_buttons;  // per friend, while its bar is built
};

}  // namespace app
