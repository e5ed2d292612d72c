// The trade results: TradeBox's picture for each kind, its titles and
// messages, and GoldTradeBox's package pictures and close callback.
#include <gtest/gtest.h>

#include "app/common/popupview/GoldTradeBox.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/TradeBox.h"
#include "app/config/PropResUtils.h"
#include "app/config/prop.h"
#include "app/language/Language.h"
#include "engine/nodes/Sprite.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/support/app/BoxTest.h"

using app::GoldTradeBox;
using app::TradeBox;
using engine::Value;

namespace {

using TradeBoxTest = testing_support::BoxTest;

// Calls `pictureFor` directly, so choosing a picture is tested without opening a box. The result
// pairs an image with a count text, which is empty where no count is shown, and a kind that is not
// known gives no picture at all.
TEST_F(TradeBoxTest, EachKindHasItsPicture) {
    const std::string boosterImage = app::PropResUtils::getUnlockImgById(1283) + ".png";
    // Guards the expected value itself. If the item had no image, both sides of the comparison
    // could hold the same placeholder name and the case would pass without proving anything.
    ASSERT_NE(boosterImage, "File Not Exist!.png");
    // Ids come as numbers or strings: 1012 gives the third silver coin picture and "1010" the
    // first. Lives always show x5 here although the id is 1, so the count does not follow the id.
    struct Case {
        Value id;
        const char* kind;
        std::optional<TradeBox::Picture> picture;
    } cases[] = {
        {Value(1283), "item", TradeBox::Picture{boosterImage, "x" + std::to_string(app::Prop::getCntFromAll(1283))}},
        {Value("gold_diamond_1"), "diamond", TradeBox::Picture{"#coin_store_bg_buket_diamond.png", ""}},
        {Value(1012), "gold", TradeBox::Picture{"#silverCoin_3.png", ""}},
        {Value("1010"), "gold", TradeBox::Picture{"#silverCoin_1.png", ""}},
        {Value(1), "step", TradeBox::Picture{"#buy_step_moves_5.png", ""}},
        {Value(1), "lives", TradeBox::Picture{"#heart.png", "x5"}},
        {Value(1), "vip", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.kind);
        EXPECT_EQ(TradeBox::pictureFor(c.id, c.kind), c.picture);
    }
}

TEST_F(TradeBoxTest, AFailedLivesPurchaseShowsTheHeartUnderTheFailureTexts) {
    // The list is read by position: id, kind, then whether the purchase succeeded.
    auto box = open<TradeBox>("TradeBox", Value::list({Value(1), Value("lives"), Value(false)}));
    ASSERT_TRUE(box);
    EXPECT_FALSE(box->succeeded());
    EXPECT_EQ(box->title->getString(), app::Language::getLocalString("TradeBox_00005"));
    // `textBelow` gives an optional, so a missing label fails the comparison instead of crashing
    // the test.
    EXPECT_EQ(textBelow(box, "message"), app::Language::getLocalString("TradeBox_00002"));
    EXPECT_EQ(textBelow(box, "count"), "x5");
    EXPECT_FALSE(box->menu->isVisible()) << "only the one button closes it";
}

TEST_F(TradeBoxTest, AnUnknownKindShowsTheEmptyFrameAndAFourthElementChangesNothing) {
    // A successful purchase of an unknown kind: the outcome still decides the title and message,
    // and only the picture is left out. The fourth element must not lead to another box once this
    // one closes.
    auto box = open<TradeBox>("TradeBox", Value::list({Value(7), Value("vip"), Value(true), Value("ItemShop")}));
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title->getString(), app::Language::getLocalString("TradeBox_00004"));
    EXPECT_EQ(textBelow(box, "message"), app::Language::getLocalString("TradeBox_00001"));
    // Frame and picture are separate nodes, so the frame can stand empty.
    ASSERT_TRUE(findBelow(box, "frame"));
    EXPECT_FALSE(findBelow(box, "picture"));

    tapButton(*box->okButton());
    advance(0.2f);
    EXPECT_FALSE(opened<TradeBox>("TradeBox"));
    // The whole stack is checked, not just this box, so a box opened in its place would be
    // noticed.
    EXPECT_TRUE(app::AdministrateFrame::getInstance()->getTab().empty()) << "closing opens nothing";
}

TEST_F(TradeBoxTest, GoldPackagesHaveTheirPictures) {
    using P = GoldTradeBox::PackagePicture;
    // For the coin packages the size at the front of the id decides the picture: xs gives 1, m
    // gives 4 and xl gives 7. The discount and weekend offers have image files of their own, and
    // their numbers differ from one offer to the next.
    struct Case {
        const char* id;
        std::optional<P> picture;
    } cases[] = {
        {"xs_t3_gold_coins_package", P{"#newGoldCoin_1.png", 1.5f, 0.f}},
        {"m_t17_gold_coins_package", P{"#newGoldCoin_4.png", 1.5f, 0.f}},
        {"xl_t60_gold_coins_package", P{"#newGoldCoin_7.png", 1.5f, 0.f}},
        {"s_discount", P{"goldTrade_s_discount.png", 1.23f, 15.f}},
        {"xs_t5_discount", P{"goldTrade_xs_t5_discount.png", 1.f, 0.f}},
        {"weekend", P{"goldTrade_weekend.png", 1.5f, 0.f}},
        {"", std::nullopt},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.id);
        EXPECT_EQ(GoldTradeBox::pictureFor(c.id), c.picture);
    }
}

TEST_F(TradeBoxTest, GoldTradeBoxCallsCloseFunOnceOnOkOrBack) {
    int calls = 0;
    Value params = Value::table();
    params.set("state", true);
    params.set("id", "s_gold_coins_package");
    // One handle serves both boxes below, so `calls` runs on from the first to the second.
    params.set("closeFun", app::PopupCallbacks::wrap([&] { ++calls; }));
    auto box = open<GoldTradeBox>("GoldTradeBox", params);
    ASSERT_TRUE(box);
    EXPECT_EQ(box->title->getString(), app::Language::getLocalString("TradeBox_00004"));
    EXPECT_EQ(textBelow(box, "status"), app::Language::getLocalString("GoldTradeBox_0001"));
    EXPECT_TRUE(findBelow(box, "package"));
    tapButton(*box->menu);
    // The back key arrives while the box is already closing from the tap. The second request must
    // not run the function again, so the count stays at 1.
    backKey();
    advance(0.2f);
    EXPECT_EQ(calls, 1);
    EXPECT_FALSE(opened<GoldTradeBox>("GoldTradeBox"));

    params.set("state", false);
    // Removes the key altogether, so the box meets a missing id. It must still open and show the
    // failure text, just without a package picture.
    params.erase("id");
    box = open<GoldTradeBox>("GoldTradeBox", params);
    ASSERT_TRUE(box);
    EXPECT_EQ(textBelow(box, "status"), app::Language::getLocalString("GoldTradeBox_0002"));
    EXPECT_FALSE(findBelow(box, "package")) << "without an id only an error is logged";
    advance(0.3f);
    backKey();
    // The count reaches 2 with no time advanced after the key, so the function runs when closing
    // begins and not when the box is removed.
    EXPECT_EQ(calls, 2);
}

}  // namespace
