/*
 * Checks text labels through their measured sizes, their line lists and the pixels of the texture
 * they render into. Most cases build a label, change one property, then read the size or texture
 * again, so they rely on getters reflecting the latest setting without a frame being run. Pixel
 * checks scan the texture with a colour predicate and compare the bounding boxes found, which
 * keeps them independent of exact glyph shapes. The drawing case instead swaps in a recording
 * renderer and steps frames to look at the submitted quad.
 */
#include "engine/ui/Label.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "engine/Director.h"
#include "engine/render/FontCache.h"
#include "engine/Log.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/Utf8.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/RecordingRenderer.h"

using namespace engine;

namespace {

const char* kFont = "fonts/Latinotype-Boldlt.ttf";
// 20 Chinese characters without spaces: "花园里的小鸟每天早上都会唱歌给我们听呀".
const std::string kChinese =
    "\xE8\x8A\xB1\xE5\x9B\xAD\xE9\x87\x8C\xE7\x9A\x84\xE5\xB0\x8F\xE9\xB8\x9F\xE6\xAF\x8F\xE5\xA4\xA9"
    "\xE6\x97\xA9\xE4\xB8\x8A\xE9\x83\xBD\xE4\xBC\x9A\xE5\x94\xB1\xE6\xAD\x8C\xE7\xBB\x99\xE6\x88\x91"
    "\xE4\xBB\xAC\xE5\x90\xAC\xE5\x91\x80\xE5\x91\x80";

/// Pixel bounds (x right, y down) of the pixels `match` accepts; empty (w < 0) when none.
struct PixelBox {
    // The minimums start huge and the maximums at -1, so the first accepted pixel replaces all
    // four. As they are set together, testing maxX alone is enough to tell an empty box.
    int minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
    [[nodiscard]] bool empty() const { return maxX < 0; }
    // Bounds are inclusive: columns 0 to 9 give 4.5. For the same reason maxX - minX is one less
    // than the number of columns, which does not matter where two such spans are compared.
    [[nodiscard]] float midX() const { return (minX + maxX) / 2.f; }
    [[nodiscard]] float midY() const { return (minY + maxY) / 2.f; }
};

// Visits the whole texture and widens the box with each accepted pixel. Scattered matches
// therefore still give one box around them all.
template <typename Match>
PixelBox findPixels(const Texture2D& texture, Match match) {
    PixelBox box;
    for (int y = 0; y < texture.getPixelsHigh(); ++y)
        for (int x = 0; x < texture.getPixelsWide(); ++x)
            if (match(texture.getPixel(x, y))) {
                box.minX = std::min(box.minX, x);
                box.maxX = std::max(box.maxX, x);
                box.minY = std::min(box.minY, y);
                box.maxY = std::max(box.maxY, y);
            }
    return box;
}

// Counts a pixel as ink above half opacity, so faint antialiased edges do not widen the box.
PixelBox inkBox(const Texture2D& texture) {
    return findPixels(texture, [](const Color4B& c) { return c.a > 128; });
}

using testing_support::RecordingRenderer;

class LabelTest : public testing_support::EngineTest {};

}  // namespace

TEST_F(LabelTest, MetricsAreRealWithoutADisplay) {
    auto shortText = Label::createWithTTF("Garden", kFont, 24);
    auto longText = Label::createWithTTF("Garden of flowers", kFont, 24);
    auto bigText = Label::createWithTTF("Garden", kFont, 48);
    EXPECT_GT(shortText->getContentSize().width, 30.f);
    EXPECT_GT(shortText->getContentSize().height, 20.f);
    // Height must depend on the font and size alone, while width follows the text: 17 characters
    // against 6 gives more than double.
    EXPECT_GT(longText->getContentSize().width, shortText->getContentSize().width * 2);
    EXPECT_EQ(longText->getContentSize().height, shortText->getContentSize().height);
    // Doubling the font size should roughly double both sides. The factor 1.7 leaves room for
    // rounding in the glyph metrics.
    EXPECT_GT(bigText->getContentSize().height, shortText->getContentSize().height * 1.7f);
    EXPECT_GT(bigText->getContentSize().width, shortText->getContentSize().width * 1.7f);

    const auto& texture = shortText->getTextTexture();
    ASSERT_TRUE(texture);
    EXPECT_EQ(texture->getContentSize(), shortText->getContentSize());
    EXPECT_FALSE(inkBox(*texture).empty());
}

TEST_F(LabelTest, PicksTheFontForTheTextAndTheName) {
    struct Case {
        std::string font, text, expected;
    };
    // The requested name decides first: a Chinese font name selects the Chinese font even for
    // Latin text. The third case shows the text overriding the name, since two Chinese characters
    // after "Level " move a Latin bold request to the Chinese font.
    const Case cases[] = {
        {kFont, "Play", FontCache::LATIN_BOLD_FONT},
        {"fonts/Microsoft_Yahei.ttf", "Play", FontCache::CHINESE_FONT},
        {kFont, "Level " + utf8::substr(kChinese, 0, 2), FontCache::CHINESE_FONT},
        {"Arial", "Play", FontCache::LATIN_FONT},
    };
    for (const Case& c : cases) {
        auto label = Label::createWithTTF(c.text, c.font, 20);
        EXPECT_EQ(label->getResolvedFontPath(), c.expected) << c.font << " / " << c.text;
    }

    // The capture has to exist before the labels are created, so that what they log while
    // resolving the font is counted. Two labels with the same unknown name must fall back to the
    // Latin font yet produce a single message naming it.
    LogCapture log;
    auto a = Label::createWithSystemFont("one", "NoSuchFont", 20);
    auto b = Label::createWithSystemFont("two", "NoSuchFont", 20);
    EXPECT_EQ(a->getResolvedFontPath(), FontCache::LATIN_FONT);
    EXPECT_EQ(std::count_if(log.lines().begin(), log.lines().end(),
                            [](const std::string& l) { return l.find("NoSuchFont") != std::string::npos; }),
              1);
}

TEST_F(LabelTest, WrapsByWordsWithinTheWidth) {
    const std::string text = "the quick brown fox jumps over the lazy dog";
    auto label = Label::createWithTTF(text, kFont, 20);
    // Taken while the text is still on one line, as the unit for the wrapped height below.
    const float oneLine = label->getContentSize().height;
    label->setWidth(150);

    ASSERT_GE(label->getStringNumLines(), 3);
    std::string joined;
    for (const auto& line : label->getLines()) {
        EXPECT_LE(label->measureText(line), 150.f) << line;
        EXPECT_NE(line.front(), ' ');
        EXPECT_NE(line.back(), ' ');
        // Puts back the single space that each break swallowed, so the result equals the source
        // only if no word was split, lost or reordered.
        joined += (joined.empty() ? "" : " ") + line;
    }
    EXPECT_EQ(joined, text);  // breaks only at spaces
    // With a fixed width the label reports that width, even when its widest line is shorter.
    EXPECT_EQ(label->getContentSize().width, 150.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, oneLine * label->getStringNumLines());

    // A wrapping width alone keeps the label as wide as its widest line.
    label->setDimensions(0, 0);
    label->setMaxLineWidth(150);
    EXPECT_LE(label->getContentSize().width, 150.f);
    EXPECT_GT(label->getContentSize().width, 100.f);
}

TEST_F(LabelTest, WrapsChineseBetweenCharacters) {
    auto label = Label::createWithTTF(kChinese, "fonts/Microsoft_Yahei.ttf", 20);
    const float charWidth = label->measureText(utf8::substr(kChinese, 0, 1));
    ASSERT_GT(charWidth, 10.f);
    // Room for five characters plus 2 pixels of slack. A character is over 10 pixels wide, so a
    // sixth cannot fit, and 20 characters make 4 full lines.
    label->setWidth(charWidth * 5 + 2);

    ASSERT_EQ(label->getStringNumLines(), 4);
    std::string joined;
    for (const auto& line : label->getLines()) {
        EXPECT_EQ(utf8::length(line), 5u);
        // Each of these characters takes three bytes in UTF-8. A break inside one would leave
        // broken bytes on both sides, which show up as the replacement character when decoded.
        EXPECT_EQ(utf8::decode(line).find(U'\uFFFD'), std::u32string::npos) << "a character was cut";
        joined += line;
    }
    EXPECT_EQ(joined, kChinese);
}

TEST_F(LabelTest, LongWordIsCutOnlyWhenItCannotFitALine) {
    auto label = Label::createWithTTF("ab Supercalifragilistic", kFont, 20);
    // The width holds eight letters of the long word, so that word needs at least two lines of its
    // own. "ab" must stay alone on the first line: the long word starts on a fresh line before it
    // is cut.
    label->setWidth(label->measureText("Supercal"));
    const auto& lines = label->getLines();
    ASSERT_GE(lines.size(), 3u);
    EXPECT_EQ(lines[0], "ab");
    std::string rest;
    // Pieces are joined without a separator, so a hyphen or space added at a cut would fail the
    // comparison.
    for (size_t i = 1; i < lines.size(); ++i) rest += lines[i];
    EXPECT_EQ(rest, "Supercalifragilistic");
}

TEST_F(LabelTest, LineBreaksLineHeightAndSpacing) {
    auto label = Label::createWithTTF("one\ntwo\n\nfour", kFont, 20);
    const float fontHeight = label->getLineHeight();
    // The empty string between the two consecutive newlines counts as a line and takes up full
    // height.
    ASSERT_EQ(label->getStringNumLines(), 4);
    EXPECT_EQ(label->getLines()[2], "");
    EXPECT_FLOAT_EQ(label->getContentSize().height, 4 * fontHeight);

    label->setLineHeight(35);
    EXPECT_FLOAT_EQ(label->getLineHeight(), 35.f);
    EXPECT_FLOAT_EQ(label->getContentSize().height, 4 * 35.f);
    label->setLineSpacing(5);
    // Spacing goes between lines and not after the last one: 4 * 35 + 3 * 5 = 155.
    EXPECT_FLOAT_EQ(label->getContentSize().height, 4 * 35.f + 3 * 5.f);
    // Zero means "use the font's own line height" rather than lines without height.
    label->setLineHeight(0);
    EXPECT_FLOAT_EQ(label->getLineHeight(), fontHeight);

    // The last line sits lower in the texture than the first.
    label->setLineSpacing(0);
    label->setString("A\nA");
    const auto& texture = label->getTextTexture();
    auto top = findPixels(*texture, [](const Color4B& c) { return c.a > 128; });
    // The box spans from the top of the upper A to the bottom of the lower one. If both lines were
    // drawn at the same place, it would be just one letter high.
    EXPECT_GT(top.maxY - top.minY, static_cast<int>(fontHeight * 0.9f));
}

TEST_F(LabelTest, FixedDimensionsPlaceTheTextByAlignment) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        float expectX, expectY;  // where the ink's middle should be (texture pixels, y down)
    };
    // An unconstrained label gives the size of the text block itself. A block touching the left
    // edge has its middle at w / 2, and one touching the right edge of a 300 wide box at 300 - w /
    // 2.
    auto probe = Label::createWithTTF("Hi", kFont, 30);
    const float w = probe->getContentSize().width, h = probe->getContentSize().height;
    const Case cases[] = {
        {TextHAlignment::LEFT, TextVAlignment::TOP, w / 2, h / 2},
        {TextHAlignment::CENTER, TextVAlignment::CENTER, 150, 60},
        {TextHAlignment::RIGHT, TextVAlignment::BOTTOM, 300 - w / 2, 120 - h / 2},
        {TextHAlignment::RIGHT, TextVAlignment::TOP, 300 - w / 2, h / 2},
    };
    for (const Case& c : cases) {
        auto label = Label::createWithTTF("Hi", kFont, 30, {300, 120}, c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(300, 120));
        const auto& texture = label->getTextTexture();
        ASSERT_TRUE(texture);
        EXPECT_EQ(texture->getPixelsWide(), 300);
        EXPECT_EQ(texture->getPixelsHigh(), 120);
        PixelBox ink = inkBox(*texture);
        // The glyph box is wider than the ink by a few pixels of side bearing and line gap.
        EXPECT_NEAR(ink.midX(), c.expectX, 4.f) << int(c.h) << "/" << int(c.v);
        EXPECT_NEAR(ink.midY(), c.expectY, h * 0.25f) << int(c.h) << "/" << int(c.v);
    }
}

TEST_F(LabelTest, OutlineGrowsTheExtentAndIsDrawnAroundTheGlyphs) {
    auto plain = Label::createWithTTF("Hello", kFont, 30);
    auto outlined = Label::createWithTTF("Hello", kFont, 30);
    outlined->setTextColor(Color4B::WHITE);
    outlined->enableOutline(Color4B(255, 0, 0, 255), 3);
    // An outline of 3 adds 3 on each of two opposite sides, hence 6 in both directions.
    EXPECT_FLOAT_EQ(outlined->getContentSize().width, plain->getContentSize().width + 6);
    EXPECT_FLOAT_EQ(outlined->getContentSize().height, plain->getContentSize().height + 6);

    PixelBox plainInk = inkBox(*plain->getTextTexture());
    const auto& texture = *outlined->getTextTexture();
    // The outline has almost no green and the white text has much of it, so green separates the
    // two. Blended pixels between them fall into neither box.
    PixelBox red = findPixels(texture, [](const Color4B& c) { return c.a > 200 && c.r > 200 && c.g < 60; });
    PixelBox white = findPixels(texture, [](const Color4B& c) { return c.a > 200 && c.g > 200; });
    ASSERT_FALSE(red.empty());
    ASSERT_FALSE(white.empty());
    // Compares spans instead of positions, because the outline moves the glyphs inside the larger
    // texture while their size must stay the same.
    EXPECT_EQ(plainInk.maxX - plainInk.minX, white.maxX - white.minX);
    EXPECT_NEAR(red.minX, white.minX - 3, 1);
    EXPECT_NEAR(red.maxX, white.maxX + 3, 1);

    outlined->disableEffect();
    EXPECT_EQ(outlined->getContentSize(), plain->getContentSize());
}

TEST_F(LabelTest, ShadowIsOffsetAndBlurredInThePixels) {
    auto label = Label::createWithTTF("H", kFont, 40);
    const Size size = label->getContentSize();
    auto isText = [](const Color4B& c) { return c.a > 200 && c.r > 200; };
    auto isShadow = [](const Color4B& c) { return c.a > 100 && c.r < 60; };
    // The offset has y up, so -4 moves the shadow down. In the texture, where y runs down, the
    // same shift appears as +4.
    label->enableShadow(Color4B::BLACK, {6, -4}, 0);
    EXPECT_EQ(label->getContentSize(), size);  // the shadow does not change the layout

    Rect area = label->getTextTextureRect();
    // The texture reaches past the layout box just where the shadow falls: 6 more on the right and
    // 4 below, which puts the origin at y = -4.
    EXPECT_EQ(area, Rect(0, -4, size.width + 6, size.height + 4));
    PixelBox text = findPixels(*label->getTextTexture(), isText);
    PixelBox shadow = findPixels(*label->getTextTexture(), isShadow);
    ASSERT_FALSE(shadow.empty());
    EXPECT_EQ(shadow.maxX - text.maxX, 6);  // right
    EXPECT_EQ(shadow.maxY - text.maxY, 4);  // and down

    label->enableShadow(Color4B::BLACK, {6, -4}, 4);
    auto soft = [](const Color4B& c) { return c.a > 5 && c.a < 120 && c.r < 60; };
    // Accepts much fainter pixels than isShadow, so the faded rim of the blur counts and the box
    // reaches beyond the sharp shadow.
    PixelBox blurred = findPixels(*label->getTextTexture(), [](const Color4B& c) { return c.a > 5 && c.r < 60; });
    EXPECT_FALSE(findPixels(*label->getTextTexture(), soft).empty());
    EXPECT_GT(blurred.maxX, shadow.maxX);
    EXPECT_GT(blurred.maxY, shadow.maxY);
}

TEST_F(LabelTest, TextColourAndKerning) {
    auto label = Label::createWithTTF("AB", kFont, 30);
    label->setTextColor(Color4B(10, 200, 30, 255));
    // An exact match finds fully covered glyph pixels, which must carry the text colour unblended.
    PixelBox green = findPixels(*label->getTextTexture(),
                                [](const Color4B& c) { return c.a == 255 && c.r == 10 && c.g == 200 && c.b == 30; });
    EXPECT_FALSE(green.empty());

    const float before = label->getContentSize().width;
    label->setAdditionalKerning(5);
    // "AB" has one gap, so the width grows by 5 once. Adding it after the last letter too would
    // give 10, outside the tolerance.
    EXPECT_NEAR(label->getContentSize().width, before + 5, 2);
    label->setAdditionalKerning(-2);
    // Measured from the original width: a new kerning value replaces the previous 5 instead of
    // adding to it.
    EXPECT_NEAR(label->getContentSize().width, before - 2, 2);
}

TEST_F(LabelTest, ShrinkOverflowFitsTheTextInTheBox) {
    auto label = Label::createWithTTF("a rather long sentence that cannot fit", kFont, 30, {120, 40});
    EXPECT_EQ(label->getRenderingFontSize(), 30.f);
    label->setOverflow(Label::Overflow::SHRINK);
    EXPECT_LT(label->getRenderingFontSize(), 30.f);
    EXPECT_LE(label->getStringNumLines() * label->getLineHeight(), 40.f);
    // Shrinking affects the size used for rendering, while the configured size stays at 30 and the
    // box keeps its dimensions.
    EXPECT_EQ(label->getTTFConfig().fontSize, 30.f);
    EXPECT_EQ(label->getContentSize(), Size(120, 40));
}

TEST_F(LabelTest, DrawsOneQuadWithTheDisplayedColourRenderingOnlyOnChange) {
    auto recorder = std::make_unique<RecordingRenderer>();
    // The director takes ownership of the recorder, so this raw pointer is usable just as long as
    // the director keeps that renderer.
    RecordingRenderer* rec = recorder.get();
    director->setRenderer(std::move(recorder));

    auto parent = Node::create();
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->setPosition(100, 50);
    scene->addChild(parent);
    auto label = Label::createWithTTF("Score", kFont, 24);
    label->setColor(Color3B(255, 0, 0));
    parent->addChild(label);

    step(0.1f);
    ASSERT_EQ(rec->draws.size(), 1u);
    // Refers into the recorder's list, so it is read before the next step can change that list.
    const auto& draw = rec->draws[0];
    ASSERT_EQ(draw.texture, label->getTextTexture().get());
    ASSERT_EQ(draw.vertices.size(), 4u);
    // The label's own opacity is full, so the parent's 128 passes through unchanged, next to the
    // label's red.
    EXPECT_EQ(draw.vertices[0].color, Color4B(255, 0, 0, 128));
    const Size size = label->getContentSize();  // anchored at its centre
    EXPECT_TRUE(draw.vertices[0].position.fuzzyEquals({100 - size.width / 2, 50 - size.height / 2}));
    EXPECT_TRUE(draw.vertices[3].position.fuzzyEquals({100 + size.width / 2, 50 + size.height / 2}));

    // The version tells whether the texture was rendered again: a frame without changes must keep
    // it, and a new string must raise it.
    const uint64_t version = label->getTextTexture()->getVersion();
    step(0.1f);
    EXPECT_EQ(label->getTextTexture()->getVersion(), version);
    label->setString("Score 100");
    step(0.1f);
    EXPECT_GT(label->getTextTexture()->getVersion(), version);
}

TEST_F(LabelTest, EmptyTextDrawsNothing) {
    auto label = Label::createWithTTF("", kFont, 24);
    EXPECT_EQ(label->getContentSize(), Size(0, 0));
    EXPECT_EQ(label->getStringNumLines(), 0);
    // Without text there is no texture at all, so users of the getter must handle null. Going back
    // to an empty string drops the one made for "x".
    EXPECT_EQ(label->getTextTexture(), nullptr);
    label->setString("x");
    EXPECT_TRUE(label->getTextTexture());
    label->setString("");
    EXPECT_EQ(label->getTextTexture(), nullptr);
    EXPECT_EQ(label->getStringLength(), 0u);
    label->setString(kChinese);
    // Length counts characters, not bytes: the string holds 60 bytes.
    EXPECT_EQ(label->getStringLength(), 20u);
}
