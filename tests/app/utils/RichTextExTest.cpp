/*
 * Checks how RichTextEx turns its own angle-bracket markup into the engine's rich text elements.
 * setText reads the markup from left to right, with each tag changing the colour, size, font or
 * outline of the text after it, or adding a node such as an image. Tags it does not know go to a
 * handler, which may return a node to insert. The tests read the resulting element list through
 * two filters, one for text runs and one for custom nodes, and call formatText or advance the
 * clock only where layout or animation matters.
 */
#include "app/utils/RichTextEx.h"
#include "engine/actions/ActionManager.h"
#include "engine/Director.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"
#include "tests/support/app/AppTest.h"

using app::RichTextEx;
using engine::RichElement;

namespace {

// The two helpers pick elements by their dynamic type and keep their order.
class RichTextExTest : public testing_support::AppTest {
protected:
    // Line breaks and custom nodes are left out, so an index into the result is not an index into
    // getElements().
    static std::vector<std::shared_ptr<engine::RichElementText>> texts(const RichTextEx& rich) {
        std::vector<std::shared_ptr<engine::RichElementText>> out;
        for (const auto& element : rich.getElements())
            if (auto text = std::dynamic_pointer_cast<engine::RichElementText>(element)) out.push_back(text);
        return out;
    }
    // The result is empty when no tag added a node, so check its size before indexing.
    static std::vector<std::shared_ptr<engine::Node>> customNodes(const RichTextEx& rich) {
        std::vector<std::shared_ptr<engine::Node>> out;
        for (const auto& element : rich.getElements())
            if (auto custom = std::dynamic_pointer_cast<engine::RichElementCustomNode>(element))
                out.push_back(custom->getCustomNode());
        return out;
    }
};

// Each row gives a markup and the runs it must produce. A tag ends the current run even if it
// changes nothing, as "<  >" shows.
TEST_F(RichTextExTest, MarkupTable) {
    using engine::Color3B;
    // The colour and the size of 26 are what create() uses when given no arguments, and what "<!>"
    // goes back to.
    const Color3B def(11, 11, 11);
    // Signed and scaled sizes work on the current size, not the default: "<30>" then "<-10>" gives
    // 20, and "<+4>", "<*2>", "</2>" go 26 + 4 = 30, 60, 30. Division by zero is ignored and
    // leaves 30. Spaces around a colour are dropped, "#f00" is short for "#ff0000", and an
    // unclosed tag drops the rest of the text but keeps what came before it.
    const struct {
        const char* markup;
        std::vector<std::tuple<std::string, Color3B, float>> runs;  // text, colour, size
    } cases[] = {
        {"<#ff0000>red<!>plain", {{"red", {255, 0, 0}, 26}, {"plain", def, 26}}},
        {"<#f00>red< #0F0 >green", {{"red", {255, 0, 0}, 26}, {"green", {0, 255, 0}, 26}}},
        {"<30>big<-10>small", {{"big", def, 30}, {"small", def, 20}}},
        {"<+4>a<*2>b</2>c</0>d", {{"a", def, 30}, {"b", def, 60}, {"c", def, 30}, {"d", def, 30}}},
        {"a &lt;b&gt; &amp;&quot;&#039;", {{"a <b> &\"'", def, 26}}},
        {"kept<  >too", {{"kept", def, 26}, {"too", def, 26}}},
        {"cut <#ff0000 here", {{"cut ", def, 26}}},
        {"<#ggg>odd", {{"odd", def, 26}}},  // not a colour: the handler gets it, adds nothing
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.markup);
        auto rich = RichTextEx::create();
        rich->setText(c.markup);
        const auto runs = texts(*rich);
        // Stops the test on a wrong count, since the loop below indexes both lists by the same i.
        ASSERT_EQ(runs.size(), c.runs.size());
        for (size_t i = 0; i < runs.size(); ++i) {
            EXPECT_EQ(runs[i]->getText(), std::get<0>(c.runs[i]));
            EXPECT_EQ(runs[i]->getColor(), std::get<1>(c.runs[i]));
            EXPECT_FLOAT_EQ(runs[i]->getFontSize(), std::get<2>(c.runs[i]));
            EXPECT_EQ(runs[i]->getOpacity(), 255);
        }
    }
}

// A value follows its tag name after a space. With an underscore the outline value no longer reads
// as a number, so the size becomes 0. The "<!>" before z brings back the font, colour and size
// given to create(), here 20 and (1, 2, 3).
TEST_F(RichTextExTest, FontOutlineAndUnderlineTags) {
    auto rich = RichTextEx::create(20, engine::Color3B(1, 2, 3));
    rich->setText("<font fonts/a.ttf><outLine 2><underLine true>x<font_b><outLine_3><underLine_true>y<!>z");
    const auto runs = texts(*rich);
    ASSERT_EQ(runs.size(), 3u);
    EXPECT_EQ(runs[0]->getFontName(), "fonts/a.ttf");
    EXPECT_EQ(runs[0]->getOutlineSize(), 2);
    EXPECT_EQ(runs[1]->getFontName(), "_b");      // the underscore spelling keeps it in the value
    EXPECT_EQ(runs[1]->getOutlineSize(), 0);
    // This is read after the whole text, so it shows the state after the last tag and not the one
    // that x was made with.
    EXPECT_FALSE(rich->isUnderLine());
    EXPECT_EQ(runs[2]->getFontName(), "");
    EXPECT_EQ(runs[2]->getColor(), engine::Color3B(1, 2, 3));
    EXPECT_FLOAT_EQ(runs[2]->getFontSize(), 20.f);
}

// An outline size past an int was cast as it stood (undefined behaviour); a font size
// of 1e9 asked a label for glyphs of gigabytes.
TEST_F(RichTextExTest, SizesNoLabelCanDrawAreRefused) {
    // A refused font size leaves the current one in place: "<*1e9>" would make 20 into 2e10 and
    // "<-30>" would make it -10, so d, e and f all stay at 20. A refused outline becomes 0. The
    // valid "<30>" at the end shows that a refusal does not stop later tags from working.
    auto rich = RichTextEx::create(20, engine::Color3B(1, 2, 3));
    rich->setText("<outLine 1e300>a<outLine -1e300>b<outLine 64>c<1e9>d<*1e9>e<-30>f<30>g");
    const auto runs = texts(*rich);
    ASSERT_EQ(runs.size(), 7u);
    EXPECT_EQ(runs[0]->getOutlineSize(), 0);
    EXPECT_EQ(runs[1]->getOutlineSize(), 0);
    EXPECT_EQ(runs[2]->getOutlineSize(), 64);
    for (size_t i = 3; i < 6; ++i) EXPECT_FLOAT_EQ(runs[i]->getFontSize(), 20.f) << runs[i]->getText();
    EXPECT_FLOAT_EQ(runs[6]->getFontSize(), 30.f);
}

// setText removes only the elements that an earlier setText added. The 40 and the colour came from
// tags and do not carry over, while a font set through setDefaultFont does.
TEST_F(RichTextExTest, SetTextReplacesTheContentAndResetsSizeAndColourButNotTheFont) {
    auto rich = RichTextEx::create();
    rich->setDefaultFont("fonts/keep.ttf");
    rich->setText("<40><#123456>one\ntwo");
    // The line feed is an element of its own between "one" and "two".
    EXPECT_EQ(rich->getElements().size(), 3u);
    auto own = engine::RichElementText::create(0, engine::Color3B::WHITE, 255, "mine", "", 12);
    rich->pushBackElement(own);  // not part of the text: stays
    rich->setText("three");
    // The element pushed by hand keeps its place, and the new text goes in after it.
    ASSERT_EQ(rich->getElements().size(), 2u);
    EXPECT_EQ(rich->getElements()[0], own);
    const auto runs = texts(*rich);
    EXPECT_EQ(runs[1]->getText(), "three");
    EXPECT_FLOAT_EQ(runs[1]->getFontSize(), 26.f);
    EXPECT_EQ(runs[1]->getColor(), engine::Color3B(11, 11, 11));
    EXPECT_EQ(runs[1]->getFontName(), "fonts/keep.ttf");
    EXPECT_EQ(rich->getText(), "three");
}

// A tab becomes an empty node twice the font size wide, here 2 * 10 = 20, and 1 high, so it leaves
// a gap without making the line taller.
TEST_F(RichTextExTest, LineFeedsBreakAndTabsLeaveTwoFontSizes) {
    auto rich = RichTextEx::create(10);
    rich->setText("a\nb\tc");
    const auto& elements = rich->getElements();
    ASSERT_EQ(elements.size(), 5u);
    EXPECT_EQ(elements[1]->getType(), RichElement::Type::NEWLINE);
    EXPECT_EQ(elements[3]->getType(), RichElement::Type::CUSTOM);
    EXPECT_EQ(customNodes(*rich)[0]->getContentSize(), engine::Size(20, 1));
    rich->formatText();
    EXPECT_EQ(rich->getLines().size(), 2u);
}

// Without a size an image keeps its own, here 12 by 9; "40*40" gives the drawn width and height. A
// missing image adds no element, even when a size is given.
TEST_F(RichTextExTest, ImagesComeFromAFrameOrAFileAtTheirGivenSize) {
    auto rich = RichTextEx::create();
    rich->setText("<img sprites/panel.png><img_40*40 sprites/panel.png><img_40*40 missing.png><img nothing.png>");
    const auto nodes = customNodes(*rich);
    ASSERT_EQ(nodes.size(), 2u);  // the missing ones add nothing
    // Sprites are anchored in the middle: each sits in a holder of its drawn size.
    EXPECT_EQ(nodes[0]->getContentSize(), engine::Size(12, 9));
    EXPECT_EQ(nodes[1]->getContentSize(), engine::Size(40, 40));
    ASSERT_EQ(nodes[1]->getChildrenCount(), 1u);
    // Half of 40 each way puts the sprite's middle in the middle of its holder, so the picture
    // fills it exactly.
    EXPECT_EQ(nodes[1]->getChildren()[0]->getPosition(), engine::Vec2(20, 20));

    // The frames have to be in the cache before setText, which looks the image up while it builds
    // the elements.
    engine::SpriteFrameCache::getInstance()->addSpriteFramesWithFile("sprites/sheet.plist");
    rich->setText("<img plain.png>");
    ASSERT_EQ(customNodes(*rich).size(), 1u);
    EXPECT_EQ(customNodes(*rich)[0]->getContentSize(), engine::Size(4, 3));
}

// The handler gets the tag without its brackets, in text order, and once per tag. A null result
// adds nothing, so the three elements are a, the coin's node and b.
TEST_F(RichTextExTest, UnknownTagsGoToTheHandler) {
    auto rich = RichTextEx::create();
    std::vector<std::string> seen;
    rich->setText("a<coin 5>b<none>", [&](const std::string& tag, RichTextEx&) -> std::shared_ptr<engine::Node> {
        seen.push_back(tag);
        if (tag != "coin 5") return nullptr;
        auto node = engine::Node::create();
        node->setContentSize({8, 8});
        return node;  // anchored at (0, 0): added as it is
    });
    EXPECT_EQ(seen, (std::vector<std::string>{"coin 5", "none"}));
    ASSERT_EQ(customNodes(*rich).size(), 1u);
    EXPECT_EQ(customNodes(*rich)[0]->getContentSize(), engine::Size(8, 8));
    EXPECT_EQ(rich->getElements().size(), 3u);
}

// With no handler passed, defaultCb takes the unknown tags. It knows blink, rotate and scale, and
// returns null for any other word, so four tags give three nodes.
TEST_F(RichTextExTest, DefaultHandlerAnimatesWords) {
    auto rich = RichTextEx::create();
    scene->addChild(rich);
    rich->setText("<blink hi &amp; bye><rotate spin><scale grow><wobble no>");
    const auto nodes = customNodes(*rich);
    ASSERT_EQ(nodes.size(), 3u);
    // The animated label is the child of a holder node, so it has to be fetched from there. Its
    // text is everything after the first space, with the entities decoded.
    auto blink = std::dynamic_pointer_cast<engine::Label>(nodes[0]->getChildren()[0]);
    ASSERT_NE(blink, nullptr);
    EXPECT_EQ(blink->getString(), "hi & bye");
    auto spin = nodes[1]->getChildren()[0];
    auto grow = nodes[2]->getChildren()[0];
    advance(0.5f);
    EXPECT_NEAR(spin->getRotation(), 25.f, 1.f);  // 5 degrees a 0.1 s (the first frame only starts it)
    EXPECT_LT(grow->getScale(), 1.f);
    // Two seconds have now passed in all, and the word that was still smaller at 0.5 s has reached
    // its full size.
    advance(1.5f);
    EXPECT_NEAR(grow->getScale(), 1.f, 0.02f);
    EXPECT_EQ(RichTextEx::defaultCb("wobble no", *rich), nullptr);
}

// The ampersands that encoding adds must not be encoded again: "<" has to give "&lt;" and not
// "&amp;lt;".
TEST_F(RichTextExTest, HtmlEncodeAndDecodeAreInverse) {
    const std::string raw = "a < b && \"c\" > 'd'";
    EXPECT_EQ(RichTextEx::htmlEncode("<"), "&lt;");
    EXPECT_EQ(RichTextEx::htmlEncode(raw), "a &lt; b &amp;&amp; &quot;c&quot; &gt; &#039;d&#039;");
    EXPECT_EQ(RichTextEx::htmlDecode(RichTextEx::htmlEncode(raw)), raw);
    EXPECT_EQ(RichTextEx::htmlDecode("&amp;lt;"), "&lt;");  // "&amp;" last: no double decoding
}

// setMultiLineMode returns the object itself, so calls can be chained. Turning it on makes the
// text keep its set size, and turning it off lets the size follow the content again.
TEST_F(RichTextExTest, MultiLineModeFixesTheWidth) {
    auto rich = RichTextEx::create();
    EXPECT_EQ(rich->setMultiLineMode(true), rich);
    EXPECT_FALSE(rich->isIgnoreContentAdaptWithSize());
    rich->setMultiLineMode(false);
    EXPECT_TRUE(rich->isIgnoreContentAdaptWithSize());
}

}  // namespace
