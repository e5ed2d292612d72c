// An unfinished gift page over a scrolling strip (nothing opens it): the
// diamond packages of "json/coinStore.json", and buyGold, which credits one.
#pragma once

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/common/popupview/NewBox.h"
#include "engine/ui/ScrollView.h"

namespace app {

class BvGift : public NewBox {
public:
    static constexpr const char* MODULE = "app.garden.popupview.BvGift";
    static constexpr float EXTRA_WIDTH_PER_TWO = 300.f;
    /// The package names, in the page's order.
    static const std::vector<std::string>& packageNames();

    static std::shared_ptr<BvGift> create(const engine::Value& params);

    /// The scroll area and the pictures.
    void createScrollView();
    /// Adds the package's diamonds (`package.gold` of "json/coinStore.json") and rebuilds the
    /// running scene's top bar; an unknown package does nothing.
    void buyGold(const std::string& packageName);
    std::shared_ptr<UIButton> createButton(const engine::Node::Ptr& parent, const std::string& image,
                                           const engine::Vec2& position, ButtonCallback callback, int z = 0);

    /// The diamonds of each package of "json/coinStore.json" (read once a game; a malformed
    /// entry is logged and left out).
    static const std::map<std::string, double>& coinStore();

    [[nodiscard]] const std::shared_ptr<engine::ScrollView>& scrollView() const { return m_scroll; }

private:
    std::shared_ptr<engine::ScrollView> m_scroll;
};

}  // namespace app
