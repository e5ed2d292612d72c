/*
 * Builds the notebook page that shows the cast as a grid of cards, and the ID card laid over the
 * notebook when an open one is tapped. The create method fills two parallel lists, texts and open
 * flags, then lays out the grid from them; a tap hands the role's number to showRoleDetail, which
 * reads both lists again. That number counts from 1, is one more than the list index and also
 * picks the portrait pictures, so texts, flags and pictures must keep the same order. The member
 * detailBlackBg holds the ID card on show and is null when there is none.
 */
#include "app/garden/RolesLayer.h"

#include <algorithm>
#include <cmath>

#include "app/common/ui/UIButton.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/NotebookPage.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Sprite.h"

namespace app {

// The order of the steps matters: the page must belong to a shared_ptr before showRolesScrollView
// calls shared_from_this, bg must exist because the scroll view is added to it, and both lists
// must be filled because the cards are made from them. The notebook is kept as a plain pointer, so
// it has to outlive the page's use of it.
std::shared_ptr<RolesLayer> RolesLayer::create(ExtraFunctionPanel* notebook) {
    auto page = std::make_shared<RolesLayer>();
    page->setName("rolesLayer");
    page->parentDelegate = notebook;
    page->bg = setUpNotebookPage(*page);
    page->rolesBaseData = getRolesBaseData();
    page->rolesUserData = getRolesUserData();
    page->showRolesScrollView();
    return page;
}

// The place in this list is the role's identity: the entry at index 2 is role 3, with the picture
// #role_s_3.png and the flag rolesUserData[2]. Inserting or moving an entry shifts all that
// follow. The list must not grow past ROLE_COUNT, since the card loop runs over these texts and
// indexes the flags with the same number.
std::vector<RolesLayer::RoleText> RolesLayer::getRolesBaseData() {
    return {
        {"REZA",
         "Reza came to the island with one suitcase and the key to her grandmother's old flower shop. She swept it, "
         "named it and filled it with flowers again, and now half the island walks up the lane to see what she has "
         "made of the garden behind it.",
         "Fun Facts\nReza sleeps on top of the dust sheet when the floor is not done yet. She talks to her seedlings "
         "every morning, and she has never once been on time for the ferry."},
        {"LILY",
         "Lily lives next door and was the first to welcome Reza. She rolled up her sleeves on the very first day and "
         "has been scrubbing, painting and arranging beside her ever since. If something needs doing, Lily is already "
         "doing it.",
         "Fun Facts\nLily knows the name of every neighbour on the lane. Her cousin Lucas drives the flower van, and "
         "she calls him whenever a crate of tulips is needed."},
        {"KIKO",
         "Kiko is always busy and always cheerful. She helps in the shop, in the garden and on the little island, and "
         "she is the first to run for shelter when a storm rolls in over the sea.",
         "Fun Facts\nKiko can carry four flower pots at once. She would rather climb a ladder than wait for one to be "
         "fetched."},
        {"JASMINE",
         "Jasmine, Jaz to her friends, was the shop's first real client: her letter was waiting in the new mailbox. "
         "She wanted a florist for her wedding, and Reza gave her a whole island to be married on.",
         "Fun Facts\nJasmine changed her mind about the flowers three times and loved every choice. She still keeps a "
         "petal from her bouquet in her favourite book."},
        {"GEORGE",
         "George keeps the island's gardens and knows every root and stone of them. He cut back twenty years of "
         "brambles in one afternoon, and when the storm came he went to check the far end of the island first.",
         "Fun Facts\nGeorge has a pile of stepping stones and paving behind his workshop for every occasion. He never "
         "touches the thorny ones without gloves, and neither should you."},
        {"OLIVIA",
         "Olivia is a neighbour with a big heart and a bad day now and then. A bouquet from the shop cheered her up "
         "once, and since then she drops by as a customer whenever the shop has something new.",
         "Fun Facts\nOlivia's favourite flowers change with her mood. She always stops for a chat at the front desk."},
        {"LUCAS",
         "Lucas is Lily's cousin and drives the flower van. He is always early, and the crates he unloads keep the "
         "shelves of the shop full.",
         "Fun Facts\nLucas once left a crate of tulips on the doorstep before anyone was awake. He knows every road of "
         "the mainland."},
        {"PIGLET",
         "The piglet wandered into the garden and never left. Reza built it a pen and gave it a name, and now it "
         "follows the water of the sprinklers and the pond wherever it runs.",
         "Fun Facts\nThe piglet loves a muddy puddle more than anything. It has its own pair of shoes."},
        {"MILLIE",
         "Millie is a visitor who has yet to find her way up the lane to the shop.",
         "Fun Facts\nNobody knows much about Millie yet."},
        {"JILLY",
         "Jilly is a visitor who has yet to find her way up the lane to the shop.",
         "Fun Facts\nNobody knows much about Jilly yet."},
    };
}

// Flags depend on the index alone: 0 to 4 come out open, which are roles 1 to 5, and 5 to 9 stay
// locked. No saved progress is read here.
std::vector<RolesLayer::RoleUser> RolesLayer::getRolesUserData() {
    std::vector<RoleUser> roles(ROLE_COUNT);
    for (int i = 0; i < ROLE_COUNT; ++i) roles[size_t(i)].unlocked = i < UNLOCKED_ROLES;
    return roles;
}

void RolesLayer::showRolesScrollView() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    rolesScrollView = engine::ScrollView::create({screen.width - 100.f, screen.height - 100.f});
    rolesScrollView->setName("rolesScrollView");
    rolesScrollView->setDirection(engine::ScrollView::Direction::Horizontal);
    rolesScrollView->setPosition(screen.width / 2.f - 550.f, screen.height / 2.f - 210.f);
    rolesScrollView->setInnerContainerSize({COLUMN_WIDTH * ROLE_COUNT, screen.height - 100.f});
    bg->addChild(rolesScrollView);
    // The card callbacks hold the page weakly. The page owns the scroll view and through it the
    // cards, so a shared pointer in a callback would close a ring and keep the page alive for
    // good.
    std::weak_ptr<RolesLayer> weak = std::static_pointer_cast<RolesLayer>(shared_from_this());
    for (int i = 1; i <= int(rolesBaseData.size()); ++i) {
        // Cards fill the grid column by column, two to a column, with columns counted from 0 and
        // rows from 1. Role 4 gets column 1, row 2, so x = 120 + 230 = 350 and y = 650 - 2 * 260 =
        // 130; role 5 begins the next column at x = 580, y = 390.
        const int column = (i - 1) / 2;
        const int row = (i - 1) % 2 + 1;
        auto card = utils::createButton("#role_bg.png", {120.f + CARD_STEP_X * float(column), 650.f - CARD_STEP_Y * float(row)},
                                        [weak, i] {
                                            if (auto self = weak.lock()) self->showRoleDetail(i);
                                        },
                                        nullptr);
        card->setName("role" + std::to_string(i));
        rolesScrollView->addChild(card);
        const bool open = rolesUserData[size_t(i - 1)].unlocked;
        auto item = card->getMenuItem();
        auto portrait = engine::Sprite::create("#role_" + std::string(open ? "s_" : "u_") + std::to_string(i) + ".png");
        portrait->setName("portrait");
        // Anchored at the bottom centre, so the y below is the height of the picture's lower edge,
        // whatever the picture's size.
        portrait->setAnchorPoint({0.5f, 0.f});
        portrait->setPosition(115.f, open ? 50.f : -3.f);
        item->addChild(portrait);
        auto name = utils::labelParams(open ? rolesBaseData[size_t(i - 1)].name : "???", 27.f, TEXT_COLOR, {110.f, 37.f}, item);
        name.z = 2;
        utils::createLabel(name)->setName("name");
        rolesScrollView->setInnerContainerSize({COLUMN_WIDTH * float(column), screen.height - 100.f});
    }
}

// The range is tested before the flag is read, so 0 or 11 returns without touching the list. Role
// 6 is in range but locked and returns as well; in both cases an ID card already open stays as it
// is.
void RolesLayer::showRoleDetail(int role) {
    if (role < 1 || role > int(rolesUserData.size()) || !rolesUserData[size_t(role - 1)].unlocked) return;
    // An earlier ID card goes first, so at most one black layer exists and detailBlackBg refers to
    // the one on screen.
    if (detailBlackBg) {
        detailBlackBg->removeFromParent();
        detailBlackBg.reset();
    }
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    detailBlackBg = engine::LayerColor::create(engine::Color4B{0, 0, 0, DETAIL_OPACITY}, screen.width, screen.height);
    detailBlackBg->setName("roleDetail");
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims the touch, and together with swallowing this keeps it from the cards
    // and notebook buttons beneath. The listener is bound to the black layer, whose close button
    // lies above it in the scene graph.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                detailBlackBg.get());
    // With a notebook the layer hangs on the notebook's node and not on this page, so the screen's
    // origin is converted into that node's coordinates for the layer to cover the screen. Without
    // one it becomes a child of the page, at a high z order.
    if (parentDelegate && parentDelegate->node) {
        detailBlackBg->setPosition(parentDelegate->fromScreen({0.f, 0.f}));
        parentDelegate->node->addChild(detailBlackBg, ExtraFunctionPanel::DETAIL_Z);
    } else {
        addChild(detailBlackBg, 100);
    }

    const RoleText& text = rolesBaseData[size_t(role - 1)];
    auto card = engine::Sprite::create("#idcard_bg.png");
    card->setName("idCard");
    card->setPosition(screen.width / 2.f, screen.height / 2.f);
    detailBlackBg->addChild(card);
    const engine::Size size = card->getContentSize();
    std::weak_ptr<RolesLayer> weak = std::static_pointer_cast<RolesLayer>(shared_from_this());
    // The button is a descendant of detailBlackBg, which the page owns, hence the weak pointer
    // again. Clearing the member after the removal tells the next showRoleDetail that no card is
    // open.
    auto close = utils::createButton("#close.png", {size.width / 2.f + 295.f, size.height / 2.f + 180.f}, [weak] {
        auto self = weak.lock();
        if (!self || !self->detailBlackBg) return;
        self->detailBlackBg->removeFromParent();
        self->detailBlackBg.reset();
    }, card);
    close->setName("close");
    auto badge = engine::Sprite::create("#idcard_icon.png");
    badge->setPosition(330.f, 415.f);
    card->addChild(badge);
    // The name is anchored at its left edge and starts 50 points right of the badge: a badge 80
    // wide gives 330 + 40 + 50 = 420. Long names therefore grow to the right and never over the
    // badge.
    auto name = utils::labelParams(text.name, 25.f, TEXT_COLOR,
                                   {badge->getPositionX() + badge->getContentSize().width / 2.f + 50.f, 415.f}, card);
    name.anchor = engine::Vec2{0.f, 0.5f};
    utils::createLabel(name)->setName("name");
    auto portrait = engine::Sprite::create("#role_b_" + std::to_string(role) + ".png");
    portrait->setAnchorPoint({0.f, 0.f});
    portrait->setPosition(59.f, 40.f);
    card->addChild(portrait);
    auto frame = engine::Sprite::create("#role_kuang.png");
    frame->setPosition(490.f, 230.f);
    card->addChild(frame);

    const engine::Size frameSize = frame->getContentSize();
    // The view is inset by 20 points on each side of the frame. The lower limit of 1 keeps the
    // size positive for a small frame: a width of 30 would otherwise give -10.
    const engine::Size viewSize{std::max(1.f, frameSize.width - 40.f), std::max(1.f, frameSize.height - 40.f)};
    auto view = engine::ScrollView::create(viewSize);
    view->setName("roleText");
    view->setDirection(engine::ScrollView::Direction::Vertical);
    view->setPosition(20.f, 20.f);
    frame->addChild(view);
    // Makes a centred text wrapped to the view's width and anchored at its lower edge. Its height
    // is known only after creation, which is why the callers place it afterwards.
    auto label = [&](const std::string& value, const char* labelName) {
        auto params = utils::labelParams(value, 25.f, TEXT_COLOR, {viewSize.width / 2.f, 0.f}, nullptr);
        params.align = engine::TextHAlignment::CENTER;
        params.anchor = engine::Vec2{0.5f, 0.f};
        params.maxLineWidth = viewSize.width;
        auto made = utils::createLabel(params);
        made->setName(labelName);
        view->addChild(made);
        return made;
    };
    auto facts = label(text.funFacts, "funFacts");
    facts->setPosition(viewSize.width / 2.f, 0.f);
    auto line = engine::Sprite::create("#idcard_line.png");
    line->setAnchorPoint({0.5f, 0.f});
    line->setPosition(viewSize.width / 2.f, facts->getContentSize().height + 20.f);
    view->addChild(line);
    auto biography = label(text.biography, "biography");
    biography->setPosition(viewSize.width / 2.f, line->getPositionY() + line->getContentSize().height + 40.f);
    const float contentHeight = biography->getPositionY() + biography->getContentSize().height + 20.f;
    view->setInnerContainerSize({viewSize.width, contentHeight});
    // Opens on the content's top.
    view->setContentOffset({0.f, std::min(0.f, viewSize.height - contentHeight)});
}

}  // namespace app
