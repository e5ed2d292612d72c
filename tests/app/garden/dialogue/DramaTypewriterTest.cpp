// The dialogue's typewriters on the virtual clock: a plain label one
// character an interval, and a marked-up text three at a time with its
// pauses and the player's names.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "app/garden/dialogue/DramaTalkText.h"
#include "engine/ui/Label.h"
#include "engine/ui/RichText.h"
#include "tests/support/app/AppTest.h"

namespace {

const std::string TEXT_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#4F1207'>";
const std::string NAME_FONT = "<font face='fonts/Microsoft_Yahei.ttf' size='29' color='#1a7dba'>";

class DramaTypewriterTest : public testing_support::AppTest {};

TEST_F(DramaTypewriterTest, APlainLabelGainsOneCharacterAnIntervalThenCallsBack) {
    auto label = engine::Label::create();
    scene->addChild(label);
    int done = 0;
    app::typeText(label, "Hé!", 0.1f, [&] { ++done; });
    const std::vector<std::string> expected{"H", "Hé", "Hé!"};
    EXPECT_EQ(label->getString(), "");
    for (const auto& text : expected) {
        EXPECT_EQ(done, 0);
        step(0.1f);
        EXPECT_EQ(label->getString(), text);
    }
    EXPECT_EQ(done, 1);
    step(1.f);
    EXPECT_EQ(done, 1);

    // A label that goes stops its typing.
    app::typeText(label, "gone", 0.1f, [&] { ++done; });
    label->removeFromParent();
    label.reset();
    step(1.f);
    EXPECT_EQ(done, 1);
}

TEST_F(DramaTypewriterTest, MarkedUpTextIsCutIntoCharactersUnderTheirFontsWithPausesAndNames) {
    const auto pieces =
        app::splitTypedText("<font color='#436802'>Hi</font> $%sshopname&!<br/>", "<b>", "Pig");
    std::vector<std::string> texts;
    std::vector<float> pauses;
    for (const auto& piece : pieces) {
        texts.push_back(piece.text);
        pauses.push_back(piece.pauseSec);
    }
    EXPECT_EQ(texts, (std::vector<std::string>{"H", "i", " ", "", "&lt;", "b", "&gt;", "", "!"}));
    EXPECT_FLOAT_EQ(pauses[3], 0.1f);
    EXPECT_FLOAT_EQ(pauses[7], 1.f);

    EXPECT_EQ(app::typedMarkup(pieces, 2), TEXT_FONT + "<font color='#436802'>Hi</font></font>");
    const std::string whole = app::typedMarkup(pieces, pieces.size());
    EXPECT_EQ(whole, TEXT_FONT + "<font color='#436802'>Hi</font></font>" + TEXT_FONT + " </font>" + NAME_FONT +
                         "&lt;b&gt;</font>" + TEXT_FONT + "!</font>");
    EXPECT_TRUE(engine::RichText::createWithXML("<root>" + whole + "</root>"));

    // After a name the text goes on in its own colour, whatever font stood before it.
    const auto after = app::splitTypedText("<font color='#436802'>%spigname x</font>", "", "P");
    ASSERT_EQ(after.size(), 3u);
    EXPECT_EQ(after[0].markup, NAME_FONT);
    EXPECT_EQ(after[2].markup, TEXT_FONT);

    // Fonts nest only so deep.
    std::string deep;
    for (int i = 0; i < 100; ++i) deep += "<font color='#000000'>";
    const auto nested = app::splitTypedText(deep + "x", "", "");
    ASSERT_EQ(nested.size(), 1u);
    EXPECT_EQ(nested[0].depth, app::MAX_FONT_DEPTH);
}

TEST_F(DramaTypewriterTest, RichTextTypesThreeCharactersAnIntervalAndWaitsAtItsPauses) {
    auto runner = engine::Node::create();
    scene->addChild(runner);
    std::vector<std::string> shown;
    int done = 0;
    app::typeRichText(runner, "abcd$ef&g", 0.05f, [&](const std::string& markup) { shown.push_back(markup); },
                      [&] { ++done; });
    auto text = [](const std::string& chars) { return TEXT_FONT + chars + "</font>"; };
    EXPECT_TRUE(shown.empty());
    step(0.05f);
    EXPECT_EQ(shown, (std::vector<std::string>{text("abc")}));
    step(0.05f);  // "d", then the short pause
    EXPECT_EQ(shown.back(), text("abcd"));
    step(0.05f);
    EXPECT_EQ(shown.size(), 2u);
    step(0.05f);  // 0.1 s after: "ef", then the long pause
    EXPECT_EQ(shown.back(), text("abcdef"));
    step(0.9f);
    EXPECT_EQ(shown.size(), 3u);
    EXPECT_EQ(done, 0);
    step(0.1f);
    EXPECT_EQ(shown.back(), text("abcdefg"));
    EXPECT_EQ(done, 1);
}

}  // namespace
