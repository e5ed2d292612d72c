/*
 * Builds the page ready for use. parentDelegate is a plain pointer, so the notebook must outlive
 * the page, and bg has to come from setUpNotebookPage before the account button can be hung on it.
 */
#include "app/garden/popupview/FriendsPanel.h"

#include "app/garden/popupview/NotebookPage.h"
#include "app/strel/StrelLoginBtn.h"
#include "engine/Director.h"

namespace app {

std::shared_ptr<FriendsPanel> FriendsPanel::create(ExtraFunctionPanel* notebook) {
    auto page = std::make_shared<FriendsPanel>();
    page->setName("friendsLayer");
    page->parentDelegate = notebook;
    page->bg = setUpNotebookPage(*page);
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    page->StrelLoginBtn = strel::StrelLoginBtn::create(true);
    page->StrelLoginBtn->setPosition(screen.width / 2.f, screen.height / 2.f);
    page->bg->addChild(page->StrelLoginBtn);
    return page;
}

}  // namespace app
