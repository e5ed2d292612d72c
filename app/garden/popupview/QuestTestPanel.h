// The garden's quest tester ("Test Quests" in house debug mode): a button for
// every quest of the selected chapter; the second tap on one (DoubleTap) makes
// the running garden advance that quest by one step, then the panel closes.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "app/common/ui/ButtonGrid.h"
#include "app/common/ui/DoubleTap.h"

namespace app {

class QuestTestPanel : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.QuestTestPanel";
    static constexpr const char* TITLE = "TEST BOX";
    static constexpr const char* BUTTON_IMAGE = "#skip_btn.png";
    static constexpr float LABEL_SQUEEZE = 0.4f;

    static std::shared_ptr<QuestTestPanel> create(const engine::Value& params);
    /// The buttons of the quests whose id's third character is the selected chapter.
    void initmap();

    /// A quest id's chapter: its third character as a digit, 0 when it is none.
    [[nodiscard]] static int chapterOf(const std::string& questId);
    [[nodiscard]] const std::vector<std::string>& keys() const { return m_keys; }
    [[nodiscard]] int taskNum() const { return static_cast<int>(m_keys.size()); }
    [[nodiscard]] const DoubleTap& posd() const { return m_posd; }
    [[nodiscard]] const ButtonGrid& list() const { return *m_list; }
    /// The quest ids behind the buttons, in their order.
    [[nodiscard]] const std::vector<std::string>& listed() const { return m_listed; }

    QuestTestPanel() = default;  // make_shared only

private:
    void onTap(int tag);

    std::vector<std::string> m_keys;
    std::vector<std::string> m_listed;
    DoubleTap m_posd;
    std::unique_ptr<ButtonGrid> m_list;
};

}  // namespace app
