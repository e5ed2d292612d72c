/*
 * Reads the package tables once per game, lays out a transparent box with a horizontal scroll area
 * and a row of pictures, and credits the diamonds of a named package. The tables live with the
 * current game rather than with the box, so every box and the static coinStore share one copy.
 */
#include "app/garden/popupview/BvGift.h"

#include <cmath>
#include <optional>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/GameTables.h"
#include "app/common/popupview/BoxParts.h"
#include "app/data/UserData.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/Log.h"

namespace app {

namespace {

struct GiftTables {
    bool read = false;
    std::optional<nlohmann::json> goldShop;  // kept, not used further
    std::map<std::string, double> coinStore;
};

GiftTables& giftTables() {
    auto& tables = Game::current().tables().get<GiftTables>();
    if (tables.read) return tables;
    // Set before the files are read, so a failed load isn't tried again: later calls get the same
    // empty coinStore, and the error is logged once.
    tables.read = true;
    tables.goldShop = utils::json2lua("json/goldShop.json");
    auto store = utils::json2lua("json/coinStore.json");
    if (!store || !store->is_object()) {
        engine::logError("BvGift: json/coinStore.json is missing or not a table");
        return tables;
    }
    for (const auto& [name, entry] : store->items()) {
        // Stays null unless the entry is an object holding a "package" object with a numeric
        // "gold"; each level is checked before the next lookup because the JSON may have another
        // shape.
        const nlohmann::json* gold = nullptr;
        if (entry.is_object()) {
            auto package = entry.find("package");
            if (package != entry.end() && package->is_object()) {
                auto it = package->find("gold");
                if (it != package->end() && it->is_number()) gold = &*it;
            }
        }
        // Zero is accepted as an amount; negative and non-finite numbers are dropped, so buyGold
        // can't subtract diamonds.
        if (!gold || !std::isfinite(gold->get<double>()) || gold->get<double>() < 0) {
            engine::logWarning("BvGift: package ", name, " has no diamond amount");
            continue;
        }
        tables.coinStore[name] = gold->get<double>();
    }
    return tables;
}

}  // namespace

const std::vector<std::string>& BvGift::packageNames() {
    static const std::vector<std::string> names = {
        "xs_t3_gold_coins_package", "s_gold_coins_package",     "m_gold_coins_package",      "m_t17_gold_coins_package",
        "l_gold_coins_package",     "l_t40_gold_coins_package", "xl_t60_gold_coins_package"};
    return names;
}

const std::map<std::string, double>& BvGift::coinStore() { return giftTables().coinStore; }

// The tables are loaded up front, so problems in the JSON are logged when the box is created and
// not at the first purchase.
std::shared_ptr<BvGift> BvGift::create(const engine::Value&) {
    (void)giftTables();
    auto gift = std::make_shared<BvGift>();
    gift->initNewBox({.name = "", .bg = "#transparent.png", .scaleFullScreen = false, .titlePos = {}});
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    if (gift->menu) {
        gift->menu->setVisible(true);
        gift->menu->setNormalImage("#cancel.png");
        gift->close = gift->menu->getMenuItem();
        gift->close->setPosition(screen.width / 2.f - 60.f, screen.height / 2.f - 60.f);
    }
    gift->createScrollView();
    return gift;
}

void BvGift::createScrollView() {
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    const engine::Size view{screen.width * 0.77f, screen.height * 0.9f};
    m_scroll = engine::ScrollView::create(view);
    m_scroll->setName("scroll");
    m_scroll->setDirection(engine::ScrollView::Direction::Horizontal);
    m_scroll->setBounceable(true);
    // Five packages fit the plain width, and each further two, or part of two, add one
    // EXTRA_WIDTH_PER_TWO. The seven names give ceil((7 - 5) / 2) = 1, so the strip is 300 wider
    // than the view; with fewer than five the max below keeps it from shrinking.
    const auto extra = static_cast<float>(std::ceil((static_cast<double>(packageNames().size()) - 5.0) / 2.0));
    m_scroll->setInnerContainerSize({view.width + EXTRA_WIDTH_PER_TWO * std::max(0.f, extra), view.height});
    m_scroll->setPosition(-view.width / 2.f, -view.height / 2.f);
    // Screens flatter than 700 / 1334 (about 0.525) get a smaller strip, moved up by 5% of the
    // height. 2436 by 1125 gives 0.46 and is adjusted; 1334 by 750 gives 0.56 and isn't.
    if (screen.height / screen.width < 700.f / 1334.f) {
        m_scroll->setPositionY(m_scroll->getPositionY() + screen.height * 0.05f);
        m_scroll->setScale(0.9f);
    }
    node->addChild(m_scroll, 2);
    // Six pictures 120 apart run from -300 to 300, which centres the row on x = 0. Each node is
    // named after its picture without the leading "#".
    float x = -300.f;
    for (const char* picture : {"#bvgift_reza.png", "#bvgift_light.png", "#bvgift_littlestar.png", "#bvgift_turn.png",
                                "#bvgift_welldone.png", "#bvgift.png"}) {
        addBoxSprite(node, picture, std::string(picture).substr(1), {x, screen.height * 0.3f}, 3);
        x += 120.f;
    }
}

void BvGift::buyGold(const std::string& packageName) {
    const auto& store = coinStore();
    auto it = store.find(packageName);
    if (it == store.end()) return;
    UserData::getInstance().addDiamondCoin(it->second);
    // Comes after the credit so that the rebuilt bar can show the new total; with no running
    // screen the diamonds are still added.
    if (auto screen = Game::current().runningScreen()) screen->updateTopBarBox();
}

std::shared_ptr<UIButton> BvGift::createButton(const engine::Node::Ptr& parent, const std::string& image,
                                               const engine::Vec2& position, ButtonCallback callback, int z) {
    return NewBox::createButton(parent, image, position, std::move(callback), z);
}

}  // namespace app
