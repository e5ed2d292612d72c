/*
 * Dresses a developer popup with a title plate, places an empty button grid in its panel and hands
 * that grid to the caller.
 */
#include "app/test/DevPanelFrame.h"

#include <algorithm>

#include "app/utils/VelkLabelTTF.h"
#include "engine/nodes/Sprite.h"

namespace app {

std::unique_ptr<ButtonGrid> DevPanelFrame::decorate(NewBox& box, const std::string& title) {
    const engine::Size size = box.nodeSize;
    auto plate = engine::Sprite::create(TITLE_PLATE);
    plate->setPosition(size.width / 2.f, size.height);
    box.bg->addChild(plate, 200);
    if (box.title) {
        box.title->setString(title);
        box.title->setSystemFontSize(TITLE_SIZE);
        box.title->setPosition(size.width / 2.f, size.height);
    }
    // A box of 600 by 500 gives a view of 560 by 380; a small box still gets room for one full
    // row, 540 by 110.
    const engine::Size view{std::max(size.width - 40.f, CELL.width * ButtonGrid::COLUMNS),
                            std::max(size.height - 120.f, CELL.height)};
    auto grid = std::make_unique<ButtonGrid>(view, CELL);
    grid->view()->setPosition((size.width - view.width) / 2.f, 40.f);
    box.bg->addChild(grid->view(), 10);
    return grid;
}

}  // namespace app
