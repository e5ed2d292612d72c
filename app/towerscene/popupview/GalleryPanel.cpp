/*
 * Builds the medal gallery once, in create(): frame, title, picture, light animation, home button
 * and four medal counts, all laid out from the size of the picture. The counts are read from
 * PiggyTowerData during that build, so an open panel does not follow later changes. After that the
 * panel only waits for the home button, whose tap plays a click and runs a short delay before
 * onClose().
 */
#include "app/towerscene/popupview/GalleryPanel.h"

#include "app/common/popupview/BoxParts.h"
#include "app/data/piggyTowerData.h"
#include "app/language/Language.h"
#include "app/towerscene/popupview/TowerPopupParts.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "velk/SoundPlayer.h"

namespace app {

using engine::Value;

namespace {
constexpr engine::Color4B WHITE{255, 255, 255, 255};
// The tiers' places on the picture, as fractions of its size.
constexpr std::array<engine::Vec2, 4> TIER_PLACES{{{0.5f, 0.62f}, {0.25f, 0.45f}, {0.75f, 0.45f}, {0.5f, 0.25f}}};
}  // namespace

std::shared_ptr<GalleryPanel> GalleryPanel::create(const Value&) {
    auto panel = std::make_shared<GalleryPanel>();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    BoxBackground frame;
    frame.frame = BoxBackground::Frame{{"bg/frame_large_03_01.png", "bg/frame_large_03_02.png",
                                        "bg/frame_large_03_03.png", "bg/frame_large_03_04.png"},
                                       screen,
                                       1.f,
                                       {0.992f, 0.718f, 0.510f, 1.f}};
    // The box comes first because the title, menu and node used below belong to it. The title and
    // menu are still tested for null before use, while the node is not.
    panel->initBoxPopup(Language::getLocalString("Exhibition_0001"), frame);
    panel->node->setContentSize(screen);
    if (panel->title) {
        panel->title->enableShadow(engine::Color4B{0, 0, 0, 160}, {2.f, -2.f});
        panel->title->setScale(0.9f);
        panel->title->setPositionY(screen.height / 2.f - 40.f);
    }
    if (panel->menu) panel->menu->setVisible(false);
    // The picture must exist before initBtns() and initMedals(), which add their nodes to it and
    // place the medals by m_bgSize.
    panel->m_bg = addBoxSprite(panel->node, "#GalleryBg.png", "gallery", {}, 2);
    panel->m_bgSize = panel->m_bg->getContentSize();
    // The light is optional: when the animation cannot be made, the gallery opens without it.
    if (auto light = towerSpine("pigtower/gallerylight")) {
        light->setName("light");
        light->setAnimation(0, "run", true);
        light->setPosition(panel->m_bgSize.width / 2.f, panel->m_bgSize.height / 2.f);
        panel->m_bg->addChild(light, 1);
    }
    panel->initBtns();
    panel->initMedals();
    return panel;
}

// The line break is part of the caption, so tiers 2 to 4 take two lines. Tier 4 is the default
// case, which means that a number outside 1 to 4 also gets its text.
std::string GalleryPanel::tierCaption(int tier) {
    switch (tier) {
        case 1: return "Top 10";
        case 2: return "11th.\n~200th.";
        case 3: return "201th.\n~1000th.";
        default: return "1001th.\n& beyond";
    }
}

void GalleryPanel::initBtns() {
    m_home = UIButton::create();
    m_home->setName("home");
    m_home->setNormalImage("#home_btn_l.png");
    m_home->getMenuItem()->setPosition(60.f, 60.f);
    m_bg->addChild(m_home, 5);
    // The button belongs to the panel, so its tap function holds the panel weakly; a strong
    // pointer would keep both alive in a circle.
    std::weak_ptr<GalleryPanel> weak = std::static_pointer_cast<GalleryPanel>(shared_from_this());
    m_home->setTouchFunc([weak](int, const std::shared_ptr<UIButtonItem>&) {
        if (auto self = weak.lock()) self->onHome();
    }, false);
}

// m_homing is never set back, so a second tap within the delay neither repeats the click nor
// starts a second close.
void GalleryPanel::onHome() {
    if (m_homing) return;
    m_homing = true;
    velk::SoundPlayer::getInstance()->playEffect("common_click");
    std::weak_ptr<GalleryPanel> weak = std::static_pointer_cast<GalleryPanel>(shared_from_this());
    runAction(engine::Sequence::create({engine::DelayTime::create(HOME_CLOSE_SEC), engine::CallFunc::create([weak] {
                                            if (auto self = weak.lock()) self->onClose();
                                        })}));
}

void GalleryPanel::initMedals() {
    const auto& medals = PiggyTowerData::getInstance().getMedal();
    for (int tier = 1; tier <= 4; ++tier) {
        // A tier without an entry is shown as 0 and not left out, so four counts appear even with
        // an empty map.
        const auto it = medals.find(tier);
        const double count = it == medals.end() ? 0 : it->second;
        // Tiers count from 1 and the places from 0. On a picture of 600 x 800, tier 2 uses place 1
        // (0.25, 0.45): its count stands at (150, 360) and its caption 45 higher, at (150, 405).
        const engine::Vec2 at{TIER_PLACES[static_cast<size_t>(tier - 1)].x * m_bgSize.width,
                              TIER_PLACES[static_cast<size_t>(tier - 1)].y * m_bgSize.height};
        utils::createLabel(utils::labelParams(numberText(count), 30.f, WHITE, at, m_bg))
            ->setName("count" + std::to_string(tier));
        utils::createLabel(utils::labelParams(tierCaption(tier), 20.f, WHITE, at + engine::Vec2{0.f, 45.f}, m_bg))
            ->setName("caption" + std::to_string(tier));
    }
}

}  // namespace app
