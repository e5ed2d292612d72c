// TipBox: its message from the parameters, the lives heart, the hidden
// buttons, and how OK and the back key close it.
#include <gtest/gtest.h>

#include "app/ModuleRegistry.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/mapscene/popupview/TipBox.h"
#include "app/utils/VelkLabelTTF.h"
#include "tests/support/app/BoxTest.h"

using app::AdministrateFrame;
using app::TipBox;
using engine::Value;

namespace {

// Opens TipBox by name with a parameter record and reads the result from its child nodes, then
// closes it through OK, the back key or the frame. A second TipBox is refused while one is open,
// so a case that needs several must remove the earlier one first. Time moves only through advance,
// which lets a case look at the box between the tap and the end of its closing animation.
class TipBoxTest : public testing_support::BoxTest {
protected:
    std::shared_ptr<TipBox> openTip(const Value& params) { return open<TipBox>("TipBox", params); }
    // Gives null when no such node exists or when it isn't a label, so callers that dereference it
    // rely on the box having opened.
    std::shared_ptr<engine::Label> message(const std::shared_ptr<TipBox>& box) const {
        return std::dynamic_pointer_cast<engine::Label>(findBelow(box, "message"));
    }
};

TEST_F(TipBoxTest, TheMessageIsLookedUpUnlessIsNotL) {
    const std::string full = app::Language::getLocalString("TipBox_00002");
    // With isNotL set, tipDesc is shown as it stands and elseDesc is dropped; otherwise tipDesc is
    // a language key and elseDesc is appended to the looked-up text without a lookup of its own.
    struct Case {
        const char* what;
        Value params;
        std::string text;
    } cases[] = {
        {"key", record({{"tipDesc", "TipBox_00002"}}), full},
        {"key and literal", record({{"tipDesc", "TipBox_00002"}, {"elseDesc", " (3)"}}), full + " (3)"},
        {"literal, elseDesc ignored", record({{"tipDesc", "TipBox_00002"}, {"isNotL", true}, {"elseDesc", "x"}}), "TipBox_00002"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        auto box = openTip(c.params);
        ASSERT_TRUE(box);
        EXPECT_EQ(message(box)->getString(), c.text);
        EXPECT_EQ(box->title->getString(), app::Language::getLocalString("TipBox_00001"));
        // Without this the next round's box would be refused.
        AdministrateFrame::getInstance()->removeBox(box);
    }
    auto sized = openTip(record({{"tipDesc", "TipBox_00003"}, {"tipDescSize", 24}}));
    EXPECT_FLOAT_EQ(std::dynamic_pointer_cast<app::VelkLabelTTF>(message(sized))->getOriginSize(), 24.f);
}

TEST_F(TipBoxTest, TheHeartShowsTheLivesOfTheMomentItWasBuilt) {
    app::UserData::getInstance().setLife(2);
    auto box = openTip(record({{"tipDesc", "TipBox_00002"}}));
    ASSERT_TRUE(box);
    EXPECT_TRUE(findBelow(box, "heart"));
    EXPECT_EQ(textBelow(box, "lives"), "2");
    // The label was filled when the box was built, so a later change of the lives leaves it at 2.
    app::UserData::getInstance().setLife(1);
    advance(1.f);
    EXPECT_EQ(textBelow(box, "lives"), "2");
}

TEST_F(TipBoxTest, WithoutHeartAndButtonsOnlyTheBackKeyClosesIt) {
    auto plain = openTip(record({{"tipDesc", "TipBox_00002"}}));
    // The height is read while the heart is shown, as the reference for the raised message below.
    const float withHeartY = message(plain)->getPositionY();
    AdministrateFrame::getInstance()->removeBox(plain);

    auto box = openTip(record({{"tipDesc", "TipBox_00002"}, {"isHide", true}, {"isHideClose", true}}));
    ASSERT_TRUE(box);
    EXPECT_FALSE(findBelow(box, "heart"));
    EXPECT_FLOAT_EQ(message(box)->getPositionY(), withHeartY + TipBox::RAISED_WITHOUT_HEART);
    EXPECT_FALSE(box->menu->isVisible());
    EXPECT_FALSE(box->okButton()->isVisible());

    tapButton(*box->okButton());
    tapButton(*box->menu);
    advance(0.2f);
    EXPECT_TRUE(opened<TipBox>("TipBox")) << "hidden buttons take no taps";
    backKey();
    advance(0.2f);
    EXPECT_FALSE(opened<TipBox>("TipBox"));
}

TEST_F(TipBoxTest, OkTakesTheDimLayerWithTheLastBoxAndFollowsTheReturnChain) {
    auto box = openTip(record({{"tipDesc", "TipBox_00002"}}));
    ASSERT_TRUE(box);
    tapButton(*box->okButton());
    EXPECT_TRUE(opened<TipBox>("TipBox")) << "the closing animation runs first";
    EXPECT_TRUE(AdministrateFrame::getInstance()->getLayer().first);
    // Just past the closing time: the box leaves, and with no other box open the dim layer goes
    // too.
    advance(app::PopupBox::CLOSE_SEC + 0.01f);
    EXPECT_FALSE(opened<TipBox>("TipBox"));
    EXPECT_FALSE(AdministrateFrame::getInstance()->getLayer().first);

    app::ModuleRegistry::getInstance().registerPopup("LivesPanel", [](const Value&) {
        return app::NewBox::create({.name = "lives", .bg = "#bg_panel.png", .scaleFullScreen = false, .titlePos = {}});
    });
    auto chained = openTip(record({{"tipDesc", "TipBox_00002"}}));
    // An entry of the return chain is a list of popup name and parameters, here nil. It has to be
    // pushed before the tap, because OK opens the next popup at once, without waiting for the
    // closing animation.
    chained->closeParams.push(Value::list({Value("LivesPanel"), Value()}));
    tapButton(*chained->okButton());
    EXPECT_TRUE(opened<app::NewBox>("LivesPanel"));
}

TEST_F(TipBoxTest, ASecondTipBoxIsRefusedAndTheFirstStays) {
    auto first = openTip(record({{"tipDesc", "TipBox_00002"}}));
    ASSERT_TRUE(first);
    EXPECT_FALSE(openTip(record({{"tipDesc", "TipBox_00003"}})));
    EXPECT_EQ(opened<TipBox>("TipBox"), first);
    EXPECT_EQ(message(first)->getString(), app::Language::getLocalString("TipBox_00002"));
}

}  // namespace
