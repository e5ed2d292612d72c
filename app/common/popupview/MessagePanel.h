// The list of the lives mailbox: it loads the friends' life messages from
// the game server ("friends/getRequest"), lists those whose sender is known,
// and answers each with one request: give a life asked for, accept a life
// sent, or ignore either. An accepted life is added at once (or kept for
// later when lives are full by then, see MessageData).
//
// The panel answers from its own copy of the inbox (arrData); a row's `type`
// is its state. A pending answer keeps the panel alive until its reply
// arrives; the list's load does not (a late list only refills the inbox).
#pragma once

#include <memory>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/ui/TableView.h"
#include "engine/Value.h"

namespace app {

class VelkLabelTTF;

class MessagePanel : public engine::Node {
public:
    enum RowState { REQUEST = 1, GIFT = 2, IGNORED = 3, DONE = 4, WAITING = 5 };
    static constexpr double CODE_ANSWERED = 31102;  // taken as done
    static constexpr double CODE_DAY_LIMIT = 31103;
    static constexpr engine::Size TABLE_SIZE{580.f, 570.f};
    static constexpr engine::Size ROW_SIZE{620.f, 130.f};
    static constexpr const char* COUNT_LIMIT = "/100";  // shown only; nothing limits the list

    static std::shared_ptr<MessagePanel> create();

    /// The row's action button: accept a gift or give a life.
    void onActionTap(size_t row);
    /// The row's ignore button.
    void onIgnoreTap(size_t row);

    [[nodiscard]] const engine::Value& getArrData() const { return m_arrData; }
    [[nodiscard]] size_t rowCount() const { return m_arrData.length(); }
    /// The row's state (RowState), 0 for no such row.
    [[nodiscard]] int rowState(size_t row) const;
    /// Whether the row shows its wait spinner.
    [[nodiscard]] bool rowSpinning(size_t row) const { return row < m_spinning.size() && m_spinning[row]; }
    [[nodiscard]] int cnnt() const { return m_cnnt; }
    [[nodiscard]] bool isLoading() const { return m_spinner != nullptr; }
    [[nodiscard]] bool isListShown() const { return m_table != nullptr || m_empty != nullptr; }
    [[nodiscard]] std::string countText() const;
    [[nodiscard]] const std::shared_ptr<engine::TableView>& table() const { return m_table; }

    MessagePanel() = default;  // make_shared only

private:
    void loadList();
    void initTableView();
    void buildRow(engine::TableViewCell& cell, size_t row);
    void answer(size_t row, bool yes);
    void onAnswered(size_t row, RowState state);
    void onAnswerFailed(size_t row, int before, const engine::Value& failure);
    void setRow(size_t row, int state, bool spinning);
    [[nodiscard]] engine::Value messageId(size_t row) const;

    engine::Value m_arrData = engine::Value::array();
    std::vector<bool> m_spinning;
    int m_cnnt = 0;
    engine::Node::Ptr m_spinner;  // while the list loads
    std::shared_ptr<engine::TableView> m_table;
    engine::Node::Ptr m_empty;
    std::shared_ptr<VelkLabelTTF> m_count;
};

}  // namespace app
