/*
 * Keeps a list of buttons and places them in a scroll view. Each add or clear changes the list and
 * then reruns layout, which works out the container height and every position from scratch, so a
 * button's place depends only on its index in m_buttons.
 */
#include "app/common/ui/ButtonGrid.h"

#include <algorithm>

#include "app/utils/VelkLabelTTF.h"

namespace app {

// The column count is raised to at least 1 because layout divides by it.
ButtonGrid::ButtonGrid(const engine::Size& viewSize, const engine::Size& cell, int columns)
    : m_view(engine::ScrollView::create(viewSize)), m_viewSize(viewSize), m_cell(cell), m_columns(std::max(1, columns)) {
    m_view->setDirection(engine::ScrollView::Direction::Vertical);
    m_view->setInnerContainerSize(viewSize);
}

void ButtonGrid::clear() {
    for (const auto& button : m_buttons) button->removeFromParent();
    m_buttons.clear();
    layout();
}

std::shared_ptr<UIButton> ButtonGrid::add(const std::string& image, const std::string& text, float squeeze,
                                          std::function<void(int tag)> onTap) {
    auto button = UIButton::create(text);
    button->setNormalImage(image);
    if (button->label) button->label->setScaleX(squeeze);
    // Taken before the button is stored, so the tag equals its index in m_buttons.
    const int tag = static_cast<int>(m_buttons.size());
    button->getMenuItem()->setTag(tag);
    button->setName(text);
    button->setTouchFunc([onTap = std::move(onTap)](int itemTag, const std::shared_ptr<UIButtonItem>&) {
        if (onTap) onTap(itemTag);
    });
    m_view->addChild(button, 0);
    m_buttons.push_back(button);
    layout();
    return button;
}

void ButtonGrid::layout() {
    // Rounds up: 7 buttons in 3 columns give (7 + 2) / 3 = 3 rows, and index 4 lands in row 1,
    // column 1.
    const int rows = (size() + m_columns - 1) / m_columns;
    const float height = std::max(m_viewSize.height, rows * m_cell.height);
    m_view->setInnerContainerSize({m_viewSize.width, height});
    // Half of the width the columns leave over, which centres the grid.
    const float left = (m_viewSize.width - m_columns * m_cell.width) / 2.f;
    for (int i = 0; i < size(); ++i) {
        const int row = i / m_columns;
        const int column = i % m_columns;
        m_buttons[static_cast<size_t>(i)]->setItemPosition(left + (column + 0.5f) * m_cell.width,
                                                           (row + 0.5f) * m_cell.height);
    }
}

}  // namespace app
