/*
 * Checks how labels take their font, size, line height and position from the given parameters, the
 * language and a row of the offset table. A text and its row are tied by shared state:
 * Language::getLocalString makes its key the current one, and the next createLabel or setString
 * applies that key's row. The order of lookups and label calls therefore decides the numbers
 * expected here. The later tests turn to plain parameter passing and to rich labels, which are
 * built from markup instead.
 */
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/RichText.h"
#include "tests/support/app/AppTest.h"
#include "velk/GameConfig.h"
#include "velk/VelkDevice.h"

using app::Language;
using app::VelkLabelTTF;
namespace utils = app::utils;

namespace {

// Every test starts in English with two fixture tables, so most expected sizes and positions
// depend on the fixture rows and not on the game's own tables.
class LabelTest : public testing_support::AppTest {
protected:
    void SetUp() override {
        AppTest::SetUp();
        engine::FileUtils::getInstance()->addSearchPath(GAME_SOURCE_DIR);
        utils::setLanguage("en");
        // A fatal failure in SetUp keeps googletest from running the test body, so a table that
        // does not load is reported here and not as a wrong size or position later.
        ASSERT_TRUE(Language::loadStringTable("utils.strings_fixture"));
        ASSERT_TRUE(Language::loadPosOffsetTable("utils.offsets_fixture"));
    }
    // Looking up the key and creating the label in one helper keeps any other lookup from slipping
    // in between and changing the current key.
    static std::shared_ptr<VelkLabelTTF> labelOf(const std::string& key, float size, float x, float y) {
        utils::LabelParams params;
        params.text = Language::getLocalString(key);  // lookup first, then the label
        params.size = size;
        params.x = x;
        params.y = y;
        return utils::createLabel(params);
    }
};

// The row for "Shifted" adds 4 to the size and (3, -2) to the position: 30 becomes 34 and (100,
// 50) becomes (103, 48). getOriginSize still gives the requested 30, the base for later size
// changes.
TEST_F(LabelTest, TheRowOfTheLatestLookupShiftsAndResizesTheLabel) {
    auto label = labelOf("Shifted", 30, 100, 50);
    EXPECT_EQ(label->getString(), "shifted text");
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 34.f);
    EXPECT_FLOAT_EQ(label->getOriginSize(), 30.f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(103, 48));
    label->setPosition(label->getPosition());  // the shifted point read back is a new request
    EXPECT_EQ(label->getPosition(), engine::Vec2(106, 46));
    // Only the coordinate being set gets its offset: x becomes 10 + 3 = 13, while y stays at 46
    // and does not drop by 2 again.
    label->setPositionX(10);
    EXPECT_EQ(label->getPosition(), engine::Vec2(13, 46));
    label->setPositionY(0);
    EXPECT_EQ(label->getPosition(), engine::Vec2(13, -2));
    // the same through a plain node: one coordinate moves, the other keeps its shift once
    engine::Node& node = *label;
    // Calling through the base class reaches the label's own setter, so the shift applies here
    // too: 20 + 3 = 23.
    node.setPositionX(20);
    EXPECT_EQ(label->getPosition(), engine::Vec2(23, -2));
}

// A looked-up key serves one setString only. After that the current key is the neutral
// "CommonEmptyString", so a text set without a lookup does not pick up the row of an older one.
TEST_F(LabelTest, SetStringTakesTheCurrentKeyAndThenNeutralisesIt) {
    auto label = labelOf("Shifted", 30, 100, 50);
    label->setString(Language::getLocalString("Plain"));  // a key without a row
    // Without a row the size falls back to the requested 30, not the 34 it was shown at, although
    // the offsets stay.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 30.f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(103, 48));  // offsets stay without a row
    EXPECT_EQ(velk::VelkDevice::getCurLanguageKey(), "CommonEmptyString");

    // A fixed text right after: the neutral key's row (here size 2, offset (5, 5)).
    label->setString("fixed");
    // Both values start from what was requested, not from what was last shown: 30 + 2 = 32, and
    // (100, 50) + (5, 5) = (105, 55). Adding to the shown values would let the shifts pile up with
    // each new text.
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 32.f);
    EXPECT_EQ(label->getPosition(), engine::Vec2(105, 55));
}

// No text, size or lookup is given, so the default size of 20 and the neutral key's row apply.
TEST_F(LabelTest, AnEmptyTextShowsTheEmptyStringText) {
    utils::LabelParams params;
    params.x = 10;
    params.y = 20;
    auto label = utils::createLabel(params);
    EXPECT_EQ(label->getString(), "(nothing)");
    EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 22.f);  // 20 plus the neutral row's 2
    EXPECT_EQ(label->getPosition(), engine::Vec2(15, 25));
}

// Loading the English tables replaces the fixture rows from SetUp. Each key is tried twice, on
// creation and again through setString without a new lookup, so the neutral row must leave labels
// alone as well.
TEST_F(LabelTest, WithTheEnglishTablesLabelsKeepTheirSizeAndPlace) {
    ASSERT_TRUE(Language::loadStringTable(Language::STRINGS_EN));
    ASSERT_TRUE(Language::loadPosOffsetTable(Language::OFFSETS_EN));
    for (const char* key : {"Common_ok", "CommonEmptyString", "GoldShop_00003", "RS_CODE_31201", "NoSuchKey"}) {
        auto label = labelOf(key, 24, 40, 60);
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 24.f) << key;
        EXPECT_EQ(label->getPosition(), engine::Vec2(40, 60)) << key;
        label->setString(label->getString());
        EXPECT_FLOAT_EQ(label->getTTFConfig().fontSize, 24.f) << key;
        EXPECT_EQ(label->getPosition(), engine::Vec2(40, 60)) << key;
    }
}

// The limit counts characters, not bytes: 15 of these characters already take 45 bytes in UTF-8
// but keep the normal line height, and the 16th switches to 35. A line height given by the caller
// wins over the rule.
TEST_F(LabelTest, LongChineseTextsGetTheTallLineHeight) {
    utils::setLanguage("zh");
    utils::LabelParams params;
    params.text = "一二三四五六七八九十一二三四五";  // 15 characters
    auto fifteen = utils::createLabel(params);
    params.text += "六";
    auto sixteen = utils::createLabel(params);
    params.lineHeight = 28;
    auto given = utils::createLabel(params);
    EXPECT_NE(fifteen->getLineHeight(), 35.f);
    EXPECT_FLOAT_EQ(sixteen->getLineHeight(), 35.f);
    EXPECT_FLOAT_EQ(given->getLineHeight(), 28.f);
    utils::setLanguage("en");
    // The 28 set above has to be cleared, or the check below would pass because of it and say
    // nothing about the language.
    params.lineHeight.reset();
    EXPECT_NE(utils::createLabel(params)->getLineHeight(), 35.f);
}

// The order of precedence is a font named by the caller, then the Chinese font if isAllLan is set
// or the language is Chinese, then the Latin one.
TEST_F(LabelTest, FontsFollowTheLanguageUnlessGiven) {
    utils::LabelParams params;
    params.text = "Hello";
    EXPECT_EQ(utils::createLabel(params)->getTTFConfig().fontFilePath, utils::LATIN_FONT);
    params.isAllLan = true;
    EXPECT_EQ(utils::createLabel(params)->getTTFConfig().fontFilePath, utils::CHINESE_FONT);
    params.font = "fonts/Other.ttf";
    EXPECT_EQ(utils::createLabel(params)->getTTFConfig().fontFilePath, "fonts/Other.ttf");
    utils::setLanguage("zh");
    // With the font and isAllLan both back to their unset state, the language alone decides the
    // last check.
    params.font.clear();
    params.isAllLan = false;
    EXPECT_EQ(utils::createLabel(params)->getTTFConfig().fontFilePath, utils::CHINESE_FONT);
}

TEST_F(LabelTest, TheOtherParametersAreApplied) {
    auto parent = engine::Node::create();
    utils::LabelParams params;
    params.text = "Styled";
    params.self = parent;
    params.z = 7;
    params.color = engine::Color4B(10, 20, 30, 128);
    params.align = engine::TextHAlignment::CENTER;
    params.align_y = engine::TextVAlignment::BOTTOM;
    params.shadow_color = engine::Color4B::BLACK;
    params.shadow_size = {1, -3};
    params.shadow_radius = 2;
    params.anchor = engine::Vec2(0, 1);
    params.outline_color = engine::Color4B(255, 255, 255, 255);
    params.outline_size = 3;
    params.additionalKerning = 1.5f;
    params.maxLineWidth = 200;
    auto label = utils::createLabel(params);
    ASSERT_EQ(label->getParent(), parent.get());
    EXPECT_EQ(label->getLocalZOrder(), 7);
    EXPECT_EQ(label->getTextColor(), engine::Color4B(10, 20, 30, 128));
    EXPECT_EQ(label->getHorizontalAlignment(), engine::TextHAlignment::CENTER);
    EXPECT_EQ(label->getVerticalAlignment(), engine::TextVAlignment::BOTTOM);
    EXPECT_TRUE(label->isShadowEnabled());
    EXPECT_EQ(label->getShadowOffset(), engine::Size(1, -3));
    EXPECT_EQ(label->getShadowBlurRadius(), 2);
    EXPECT_EQ(label->getAnchorPoint(), engine::Vec2(0, 1));
    EXPECT_EQ(label->getOutlineSize(), 3);
    EXPECT_FLOAT_EQ(label->getAdditionalKerning(), 1.5f);
    EXPECT_FLOAT_EQ(label->getMaxLineWidth(), 200.f);

    // The params still hold the parent, so this adds a second label to it, now at order 0.
    params.z = 0;
    EXPECT_EQ(utils::createLabel(params)->getLocalZOrder(), 0);
}

// The size must come out as the given 300 by 80 even after formatText has laid the content out.
// The three elements are the red text, the line break and the text after it; y was not given and
// stays 0.
TEST_F(LabelTest, RichLabelsComeFromTheEngineMarkupAndKeepTheirSize) {
    auto parent = engine::Node::create();
    utils::RichLabelParams params;
    params.text = "<font color=\"#FF0000\" size=\"30\">Red</font><br/>next";
    params.pNode = parent;
    params.x = 40;
    params.contenSize = engine::Size(300, 80);
    params.verticalSpace = 4;
    auto rich = utils::createLabelRich(params);
    ASSERT_NE(rich, nullptr);
    EXPECT_EQ(rich->getParent(), parent.get());
    EXPECT_EQ(rich->getPosition(), engine::Vec2(40, 0));
    EXPECT_FALSE(rich->isIgnoreContentAdaptWithSize());
    EXPECT_FLOAT_EQ(rich->getVerticalSpace(), 4.f);
    rich->formatText();
    EXPECT_EQ(rich->getContentSize(), engine::Size(300, 80));
    ASSERT_EQ(rich->getElements().size(), 3u);
    auto red = std::dynamic_pointer_cast<engine::RichElementText>(rich->getElements()[0]);
    ASSERT_NE(red, nullptr);
    EXPECT_EQ(red->getColor(), engine::Color3B(255, 0, 0));
    EXPECT_FLOAT_EQ(red->getFontSize(), 30.f);

    // Markup that does not parse gives a null pointer, not an empty label, so callers have to
    // check the result.
    params.text = "<font>unclosed";
    EXPECT_EQ(utils::createLabelRich(params), nullptr);
}

}  // namespace
