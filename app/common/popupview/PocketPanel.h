// The player's pocket: the visit flowers, the two life jars, the dig-mission
// ticket (from the top passed level DAILY_MISSION_UNLOCK) and the five
// boosters, each with its count, name, description and action; a second tab
// holds three decoration places that are not available yet. Opened by name
// with no parameters; built when it enters the scene and shown at once.
//
// Actions: a jar is used on the server ("Items/AddLife") and its life credited
// when the reply comes, then a fresh pocket shows the new counts; the ticket
// opens "DailyMissionPanel" and a booster "ChapterPreparePanel" over the hidden
// pocket, whose closeCallBack shows it again; a used-up booster hands over to
// "ItemShop", whose return chain opens a fresh pocket.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"

namespace engine {
class ScrollView;
}

namespace app {

struct PocketEntry {
    std::string type;  // "flower", "hpJar", "ticket", "pre", "battle" or "skin"
    int id = 0;
    double num = 0;
    std::string img;
    float imgScale = 1.f;
    std::string name;
    std::string desc;
};

class PocketPanel : public NewBox {
public:
    static constexpr const char* NAME = "PocketPanel";
    static constexpr const char* USE_LABEL = "USE";  // English in every language
    static constexpr const char* LIVES_FULL_TIP = "The user's lives is full";
    static constexpr float VIEW_WIDTH = 820.f;
    static constexpr float VIEW_HEIGHT = 280.f;

    enum class Tab { Props, Decorations };

    /// The props tab's entries, in order, with today's counts.
    [[nodiscard]] static std::vector<PocketEntry> propEntries();
    [[nodiscard]] static std::vector<PocketEntry> decorationEntries();

    static std::shared_ptr<PocketPanel> create(const engine::Value& params);

    void onEnter() override;
    /// Shown at once: only the dim layer fades in.
    void playAnimation() override;

    void selectTab(Tab tab);
    /// Selects entry `index` (0-based) of the tab shown and shows its details.
    void selectEntry(size_t index);
    /// What the details' action button does for the selected entry.
    void runAction();

    [[nodiscard]] Tab currentTab() const { return m_tab; }
    [[nodiscard]] const std::vector<PocketEntry>& entries(Tab tab) const;
    [[nodiscard]] const PocketEntry* selected() const;
    /// The details' action button; nullptr when the selected entry has none.
    [[nodiscard]] std::shared_ptr<UIButton> actionButton() const { return m_action; }
    [[nodiscard]] std::shared_ptr<UIButton> cell(Tab tab, size_t index) const;

    PocketPanel() = default;  // make_shared only; create() sets it up

private:
    struct TabView {
        std::vector<PocketEntry> entries;
        engine::Node::Ptr page;
        std::shared_ptr<engine::ScrollView> scroll;
        std::vector<std::shared_ptr<UIButton>> cells;
        size_t selected = 0;
    };

    void build();
    void buildTab(TabView& view, Tab tab, int perRow, float rowHeight);
    void buildDetails();
    void useJar(const PocketEntry& entry);
    void openOverPocket(const std::string& name, engine::Value params);
    void buyBooster(const PocketEntry& entry);
    [[nodiscard]] TabView& view(Tab tab) { return tab == Tab::Props ? m_props : m_decorations; }
    [[nodiscard]] const TabView& view(Tab tab) const { return tab == Tab::Props ? m_props : m_decorations; }

    bool m_built = false;
    Tab m_tab = Tab::Props;
    TabView m_props;
    TabView m_decorations;
    std::shared_ptr<UIButton> m_propsTab;
    std::shared_ptr<UIButton> m_decorationsTab;
    engine::Node::Ptr m_highlight;
    engine::Node::Ptr m_details;
    std::shared_ptr<UIButton> m_action;
};

/// The jar's animation on the running scene: "+1" or "+3" spins, then flies to the top left.
void playJarAnimation(int lives);

}  // namespace app
