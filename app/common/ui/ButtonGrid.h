// The developer lists' layout: buttons three a row (or as many as asked) in a vertical scroll view,
// the first row at the bottom, left to right, rows upward. The container grows
// to hold every row, so a long list scrolls.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "app/common/ui/UIButton.h"
#include "engine/ui/ScrollView.h"

namespace app {

class ButtonGrid {
public:
    static constexpr int COLUMNS = 3;

    /// A vertical scroll view of `viewSize` with cells of `cell` points, `columns` a row.
    ButtonGrid(const engine::Size& viewSize, const engine::Size& cell, int columns = COLUMNS);

    [[nodiscard]] const std::shared_ptr<engine::ScrollView>& view() const { return m_view; }
    /// Removes every button.
    void clear();
    /// A button of `image` labelled `text` (its label squeezed to `squeeze` of its width) in
    /// the next cell, tagged with its place (0 first); `onTap` gets the tag.
    std::shared_ptr<UIButton> add(const std::string& image, const std::string& text, float squeeze,
                                  std::function<void(int tag)> onTap);
    [[nodiscard]] int size() const { return static_cast<int>(m_buttons.size()); }
    [[nodiscard]] const std::vector<std::shared_ptr<UIButton>>& buttons() const { return m_buttons; }

private:
    void layout();

    std::shared_ptr<engine::ScrollView> m_view;
    engine::Size m_viewSize;
    engine::Size m_cell;
    int m_columns;
    std::vector<std::shared_ptr<UIButton>> m_buttons;
};

}  // namespace app
