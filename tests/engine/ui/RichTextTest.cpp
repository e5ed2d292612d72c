/*
 * Checks how a RichText turns a list of elements into lines of positioned nodes. A case pushes
 * elements, calls formatText and then reads getLines, whose nodes carry the positions and sizes to
 * compare. After a change to the elements or settings the text has to be formatted again before
 * the lines are read. Where text is involved, expected positions are derived from measured label
 * sizes, so the cases do not depend on the exact metrics of the font.
 */
#include "engine/ui/RichText.h"

#include <gtest/gtest.h>

#include "engine/io/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/Log.h"
#include "engine/Utf8.h"
#include "tests/support/engine/EngineTest.h"

using namespace engine;

namespace {

const char* kFont = "fonts/Latinotype-Boldlt.ttf";
const Color3B kBrown(117, 76, 36);

std::shared_ptr<RichElementText> text(const std::string& s, float size = 20, const Color3B& color = Color3B::WHITE) {
    return RichElementText::create(0, color, 255, s, kFont, size);
}

// Content sizes are unscaled, so each is multiplied by its node's scale. Positions are not looked
// at: the sum is the width of the line as long as its nodes stand side by side without gaps.
float lineWidth(const std::vector<Node::Ptr>& line) {
    float w = 0;
    for (const auto& n : line) w += n->getContentSize().width * n->getScaleX();
    return w;
}

/// The text of a line, from its labels.
std::string lineText(const std::vector<Node::Ptr>& line) {
    std::string s;
    // Nodes that are not labels, such as images, add nothing to the string.
    for (const auto& n : line)
        if (auto label = std::dynamic_pointer_cast<Label>(n)) s += label->getString();
    return s;
}

class RichTextTest : public testing_support::EngineTest {
protected:
    // The base SetUp runs first because the scene used below belongs to it. Being in the scene is
    // what lets a case have the text formatted by drawing a frame.
    void SetUp() override {
        EngineTest::SetUp();
        FileUtils::getInstance()->addSearchPath(std::string(TEST_FIXTURES_DIR) + "/labels", true);
        rich = RichText::create();
        scene->addChild(rich);
    }
    std::shared_ptr<RichText> rich;
};

}  // namespace

TEST_F(RichTextTest, AdaptsToItsContentOnOneLine) {
    rich->pushBackElement(text("Coins "));
    rich->pushBackElement(RichElementImage::create(1, Color3B::WHITE, 255, "ui/coin.png"));
    rich->pushBackElement(text("x5", 30, kBrown));
    rich->formatText();

    ASSERT_EQ(rich->getLines().size(), 1u);
    const auto& line = rich->getLines()[0];
    ASSERT_EQ(line.size(), 3u);
    EXPECT_EQ(line[1]->getContentSize(), Size(30, 40));  // listed size of the image
    EXPECT_FLOAT_EQ(line[1]->getPositionX(), line[0]->getContentSize().width);
    EXPECT_FLOAT_EQ(line[2]->getPositionX(), line[0]->getContentSize().width + 30);
    // With no width set, the text takes its size from the content: the sum of the three widths,
    // and the height of the tallest node, here the 40-high image.
    EXPECT_FLOAT_EQ(rich->getContentSize().width, lineWidth(line));
    EXPECT_FLOAT_EQ(rich->getContentSize().height, 40.f);
    auto big = std::dynamic_pointer_cast<Label>(line[2]);
    ASSERT_TRUE(big);
    EXPECT_EQ(big->getTextColor(), Color4B(kBrown, 255));
    EXPECT_EQ(big->getTTFConfig().fontSize, 30.f);

    // Unlisted images keep the default box.
    rich->pushBackElement(RichElementImage::create(2, Color3B::WHITE, 255, "#unknown_icon.png"));
    rich->formatText();
    EXPECT_EQ(rich->getLines()[0].back()->getContentSize(), Size(64, 64));
}

TEST_F(RichTextTest, WrapsElementsWithinItsWidth) {
    rich->ignoreContentAdaptWithSize(false);
    // The width of 200 is a limit that stays as set, while the height of 0 gives way to the height
    // of the lines, as the last check of this case shows.
    rich->setContentSize({200, 0});
    const std::string first = "The bird sings in the morning ";
    const std::string second = "and the garden wakes up with it";
    rich->pushBackElement(text(first));
    rich->pushBackElement(text(second, 20, kBrown));
    rich->formatText();

    const auto& lines = rich->getLines();
    ASSERT_GE(lines.size(), 3u);
    std::string all;
    for (const auto& line : lines) {
        EXPECT_LE(lineWidth(line), 200.5f);
        // A line may keep the space it broke at, so joining with another space can give two in a
        // row. The loop below reduces each run to one before comparing.
        all += (all.empty() ? "" : " ") + lineText(line);
    }
    // Words are whole, in order, with single spaces where lines broke.
    std::string expected = first + second;
    std::string collapsed;
    for (char c : all) if (!(c == ' ' && !collapsed.empty() && collapsed.back() == ' ')) collapsed += c;
    EXPECT_EQ(collapsed, expected);
    EXPECT_FLOAT_EQ(rich->getContentSize().width, 200.f);
    // Lines run down from the top without overlapping.
    for (size_t i = 1; i < lines.size(); ++i)
        EXPECT_LT(lines[i][0]->getPositionY(), lines[i - 1][0]->getPositionY() - 15.f);
    EXPECT_GT(rich->getContentSize().height, 3 * 20.f);
}

TEST_F(RichTextTest, ChineseTextContinuesTheLineAndBreaksBetweenCharacters) {
    // "我的花园真漂亮啊" after a Latin run: the first line is filled, then breaks between characters.
    const std::string chinese = "\xE6\x88\x91\xE7\x9A\x84\xE8\x8A\xB1\xE5\x9B\xAD\xE7\x9C\x9F\xE6\xBC\x82\xE4\xBA\xAE\xE5\x95\x8A";
    // One character is measured to stand for all eight, which relies on the font giving them equal
    // widths.
    auto probe = Label::createWithTTF(utf8::substr(chinese, 0, 1), kFont, 20);
    const float charW = probe->getContentSize().width;
    auto ab = Label::createWithTTF("AB", kFont, 20);
    rich->ignoreContentAdaptWithSize(false);
    // Room for "AB" and three characters. The extra point keeps float rounding from pushing the
    // third one out, and is far too little to let a fourth in.
    rich->setContentSize({ab->getContentSize().width + charW * 3 + 1, 100});
    rich->pushBackElement(text("AB"));
    rich->pushBackElement(text(chinese));
    rich->formatText();

    const auto& lines = rich->getLines();
    ASSERT_GE(lines.size(), 2u);
    EXPECT_EQ(lineText(lines[0]), "AB" + utf8::substr(chinese, 0, 3));
    std::string rest;
    for (size_t i = 1; i < lines.size(); ++i) {
        EXPECT_LE(lineWidth(lines[i]), rich->getContentSize().width);
        // Each of these characters takes three bytes in UTF-8. A break inside one would leave an
        // incomplete sequence, which decodes to the replacement character U+FFFD.
        EXPECT_EQ(utf8::decode(lineText(lines[i])).find(U'\uFFFD'), std::u32string::npos);
        rest += lineText(lines[i]);
    }
    EXPECT_EQ(rest, utf8::substr(chinese, 3));
    // A full line holds as many whole characters as fit in the width.
    EXPECT_EQ(utf8::length(lineText(lines[1])),
              std::min<size_t>(5, static_cast<size_t>((rich->getContentSize().width + 0.5f) / charW)));
    EXPECT_EQ(rich->getContentSize(), Size(ab->getContentSize().width + charW * 3 + 1, 100));
}

TEST_F(RichTextTest, LineBreaksAndVerticalSpace) {
    rich->pushBackElement(text("one"));
    rich->pushBackElement(RichElementNewLine::create(0, Color3B::WHITE, 255));
    // A newline inside a string breaks the line just as the element before it does, and neither
    // leaves an empty line behind.
    rich->pushBackElement(text("two\nthree"));
    rich->formatText();
    const auto& lines = rich->getLines();
    ASSERT_EQ(lines.size(), 3u);
    EXPECT_EQ(lineText(lines[0]), "one");
    EXPECT_EQ(lineText(lines[1]), "two");
    EXPECT_EQ(lineText(lines[2]), "three");
    const float h = lines[0][0]->getContentSize().height;
    EXPECT_FLOAT_EQ(rich->getContentSize().height, 3 * h);
    EXPECT_FLOAT_EQ(lines[2][0]->getPositionY(), 0.f);
    EXPECT_FLOAT_EQ(lines[0][0]->getPositionY(), 2 * h);

    rich->setVerticalSpace(6);
    rich->formatText();
    // The space goes between lines and not around them: three lines have two gaps, so the height
    // grows by 12. The last line stays at 0 and the first rises by the full 12.
    EXPECT_FLOAT_EQ(rich->getContentSize().height, 3 * h + 2 * 6);
    EXPECT_FLOAT_EQ(rich->getLines()[0][0]->getPositionY(), 2 * h + 12);

    // An image too wide for what is left of the line starts the next one.
    auto wrapped = RichText::create();
    wrapped->ignoreContentAdaptWithSize(false);
    wrapped->setContentSize({200, 100});
    wrapped->pushBackElement(text("Banner"));
    wrapped->pushBackElement(RichElementImage::create(0, Color3B::WHITE, 255, "wide_banner.png"));
    wrapped->formatText();
    ASSERT_EQ(wrapped->getLines().size(), 2u);
    EXPECT_FLOAT_EQ(wrapped->getLines()[1][0]->getPositionX(), 0.f);
}

TEST_F(RichTextTest, VerticalAlignmentOfElementsOnALine) {
    struct Case {
        RichText::VerticalAlignment align;
        float expectTextY;  // given the line's 40-high image at y 0
    };
    rich->pushBackElement(RichElementImage::create(0, Color3B::WHITE, 255, "coin.png"));
    rich->pushBackElement(text("x3"));
    rich->formatText();
    const float textH = rich->getLines()[0][1]->getContentSize().height;
    // The image has to be the tallest node, since it then sets the line height and stays at y 0
    // under every alignment. With a text height of 24 the expected y values would be 0, 8 and 16.
    ASSERT_LT(textH, 40.f);
    for (Case c : {Case{RichText::VerticalAlignment::BOTTOM, 0.f},
                   Case{RichText::VerticalAlignment::CENTER, (40 - textH) / 2},
                   Case{RichText::VerticalAlignment::TOP, 40 - textH}}) {
        rich->setVerticalAlignment(c.align);
        rich->formatText();
        const auto& line = rich->getLines()[0];
        EXPECT_FLOAT_EQ(line[0]->getPositionY(), 0.f);
        EXPECT_FLOAT_EQ(line[1]->getPositionY(), c.expectTextY) << int(c.align);
    }
}

TEST_F(RichTextTest, InsertsAndRemovesElements) {
    auto b = text("B");
    rich->pushBackElement(text("A"));
    rich->pushBackElement(b);
    rich->insertElement(text("C"), 0);
    // An index past the end appends. The order goes from A B to C A B and then to C A B D.
    rich->insertElement(text("D"), 99);
    rich->formatText();
    EXPECT_EQ(lineText(rich->getLines()[0]), "CABD");

    // Removal works by index and by element: index 1 is A, which leaves C B D, and then B goes by
    // its pointer.
    rich->removeElement(1);
    rich->removeElement(b);
    rich->formatText();
    EXPECT_EQ(lineText(rich->getLines()[0]), "CD");
    ASSERT_EQ(rich->getElements().size(), 2u);

    LogCapture log;
    // Index 5 is past the two elements left, and B has already been removed. Both calls log a
    // message and leave the list as it was.
    rich->removeElement(5);
    rich->removeElement(b);
    EXPECT_TRUE(log.contains("no element at 5"));
    EXPECT_TRUE(log.contains("not in it"));
    EXPECT_EQ(rich->getElements().size(), 2u);
}

TEST_F(RichTextTest, CustomNodesArePlacedByTheirAnchorAndKept) {
    auto badge = Node::create();
    badge->setContentSize({50, 10});
    badge->setAnchorPoint({0.5f, 0.5f});
    auto other = Node::create();
    other->addChild(badge);

    rich->pushBackElement(text("Hi"));
    rich->pushBackElement(RichElementCustomNode::create(0, Color3B::WHITE, 255, badge));
    rich->formatText();
    const float textW = rich->getLines()[0][0]->getContentSize().width;
    // Formatting takes the node out of the parent it had before, so it ends up in the text alone.
    EXPECT_NE(badge->getParent(), other.get());
    EXPECT_EQ(other->getChildrenCount(), 0u);
    // The position is that of the anchor, not of the corner: half of 50 x 10 puts it 25 right of
    // the text and 5 up, so the box itself begins where the text ends.
    EXPECT_FLOAT_EQ(badge->getPositionX(), textW + 25);
    EXPECT_FLOAT_EQ(badge->getPositionY(), 5);
    EXPECT_FLOAT_EQ(rich->getContentSize().width, textW + 50);

    // Laid out again after a change, the node is moved, not lost.
    rich->insertElement(text(">"), 0);
    step(0.f);  // drawing formats the text itself
    EXPECT_GT(badge->getPositionX(), textW + 25);
    EXPECT_TRUE(badge->isRunning());
}

TEST_F(RichTextTest, BuildsElementsFromMarkup) {
    auto fromXml = RichText::createWithXML(
        "Get <font color=\"#FF8000\" size=\"30\">10</font> coins <img src=\"coin.png\" width=\"15\"/><br/>"
        "<outline color=\"#102030\" size=\"2\">done &amp; more</outline>",
        kFont, 20, kBrown);
    ASSERT_TRUE(fromXml);
    const auto& elements = fromXml->getElements();
    // The six are "Get ", "10", " coins ", the image, the line break and the outlined text. Text
    // outside a font tag takes the size and colour passed to createWithXML.
    ASSERT_EQ(elements.size(), 6u);
    using Type = RichElement::Type;
    const Type expected[] = {Type::TEXT, Type::TEXT, Type::TEXT, Type::IMAGE, Type::NEWLINE, Type::TEXT};
    for (size_t i = 0; i < elements.size(); ++i) EXPECT_EQ(elements[i]->getType(), expected[i]) << i;

    auto first = std::static_pointer_cast<RichElementText>(elements[0]);
    EXPECT_EQ(first->getText(), "Get ");
    EXPECT_EQ(first->getColor(), kBrown);
    EXPECT_EQ(first->getFontSize(), 20.f);
    auto ten = std::static_pointer_cast<RichElementText>(elements[1]);
    EXPECT_EQ(ten->getColor(), Color3B(255, 128, 0));
    EXPECT_EQ(ten->getFontSize(), 30.f);
    auto last = std::static_pointer_cast<RichElementText>(elements[5]);
    EXPECT_EQ(last->getText(), "done & more");
    EXPECT_EQ(last->getOutlineSize(), 2);
    EXPECT_EQ(last->getOutlineColor(), Color4B(16, 32, 48, 255));

    fromXml->formatText();
    ASSERT_EQ(fromXml->getLines().size(), 2u);
    const auto& coin = fromXml->getLines()[0].back();
    // The bounding box includes the scale, unlike the content size. A width of 15 for an image 30
    // wide means a scale of 0.5, and the same scale on the height of 40 gives 20.
    EXPECT_FLOAT_EQ(coin->getBoundingBox().size.width, 15.f);
    EXPECT_FLOAT_EQ(coin->getBoundingBox().size.height, 20.f);  // keeps the 30 x 40 shape

    LogCapture log;
    // The font tag is left open, so the whole markup is refused with a null result instead of a
    // text built from the part that could be read.
    EXPECT_EQ(RichText::createWithXML("<font size=\"3\">open"), nullptr);
    EXPECT_TRUE(log.contains("not well formed"));
}
