/*
 * Turns marked-up text into rich-text elements in one pass from left to right. setText gathers
 * plain characters in a pending run and flushes it ahead of a tag, line feed or tab, so a run is
 * drawn in the style that held while it was read. applyTag changes the current style, adds an
 * image or passes the tag to the handler. New elements go through pushElement, which records them
 * so that the next setText can remove them.
 */
#include "app/utils/RichTextEx.h"

#include <cmath>
#include <cstdlib>
#include <iterator>
#include <utility>

#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/io/FileUtils.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Sprite.h"
#include "engine/render/SpriteFrameCache.h"

namespace app {

namespace {

constexpr const char* BLANKS = " \t\n\r";
constexpr double MAX_OUTLINE = 64;  // pixels

std::string trim(const std::string& text) {
    const size_t first = text.find_first_not_of(BLANKS);
    if (first == std::string::npos) return "";
    return text.substr(first, text.find_last_not_of(BLANKS) - first + 1);
}

// The whole string must be a number: "4" passes, "4x" and "" do not. strtod also accepts signs,
// exponents, "inf" and "nan", so callers have to check the range themselves.
std::optional<double> toNumber(const std::string& text) {
    if (text.empty()) return std::nullopt;
    char* end = nullptr;
    const double value = std::strtod(text.c_str(), &end);
    if (end == text.c_str() || *end != '\0') return std::nullopt;
    return value;
}

// An empty string passes too; applyTag checks the length before it relies on this.
bool isHex(const std::string& text) { return text.find_first_not_of("0123456789abcdefABCDEF") == std::string::npos; }

/// The value of a "name value" tag, also spelt "name_value" (the value then keeps its "_").
std::optional<std::string> valueOf(const std::string& tag, const std::string& name) {
    if (tag.size() <= name.size() || tag.compare(0, name.size(), name) != 0) return std::nullopt;
    const char next = tag[name.size()];
    // A separator must follow the name, so "fontArial" is not a font tag while "font Arial" gives
    // "Arial".
    if (next != ' ' && next != '\t' && next != '_') return std::nullopt;
    return trim(tag.substr(name.size()));
}

}  // namespace

RichTextEx::RichTextEx(float fontSize, const engine::Color3B& color)
    : m_fontSizeDef(fontSize), m_textColorDef(color), m_fontSize(fontSize), m_textColor(color) {}

std::shared_ptr<RichTextEx> RichTextEx::create(std::optional<float> fontSize, std::optional<engine::Color3B> color) {
    return std::make_shared<RichTextEx>(fontSize.value_or(26.f), color.value_or(engine::Color3B(11, 11, 11)));
}

namespace {

// "&" is encoded first and decoded last, so an entity written in the text itself survives
// a round trip.
constexpr std::pair<const char*, const char*> HTML_ENTITIES[] = {
    {"&", "&amp;"}, {"\"", "&quot;"}, {"'", "&#039;"}, {"<", "&lt;"}, {">", "&gt;"}};

}  // namespace

std::string RichTextEx::htmlEncode(const std::string& text) {
    std::string out = text;
    for (const auto& [plain, entity] : HTML_ENTITIES) out = utils::replaceAll(out, plain, entity);
    return out;
}

// Walks the table backwards. "&amp;lt;" finds no "&lt;" to replace and only then becomes "&lt;",
// which is the text that htmlEncode was given.
std::string RichTextEx::htmlDecode(const std::string& text) {
    std::string out = text;
    for (auto it = std::rbegin(HTML_ENTITIES); it != std::rend(HTML_ENTITIES); ++it)
        out = utils::replaceAll(out, it->second, it->first);
    return out;
}

// The flag is inverted on the way: wrapping needs the node to keep its own width instead of
// adapting to its content. Returns this node so that calls can be chained.
std::shared_ptr<RichTextEx> RichTextEx::setMultiLineMode(bool multiLine) {
    ignoreContentAdaptWithSize(!multiLine);
    return std::static_pointer_cast<RichTextEx>(getSharedPtr());
}

// Both steps belong together: an element added with pushBackElement alone would stay in place when
// setText replaces the content.
void RichTextEx::pushElement(const std::shared_ptr<engine::RichElement>& element) {
    m_pushed.push_back(element);
    pushBackElement(element);
}

// Reads the style members at the moment of the call, so it has to run before a tag changes them.
// Entities are decoded only here, after the tags have been split off, which is why "&lt;b&gt;"
// shows as "<b>" and is not taken for a tag. An empty run adds no element.
void RichTextEx::flushText(std::string& pending) {
    if (pending.empty()) return;
    pushElement(engine::RichElementText::create(0, m_textColor, 255, htmlDecode(pending), m_textFont, m_fontSize,
                                                engine::Color4B::BLACK, m_outLine));
    pending.clear();
}

void RichTextEx::addCustomNode(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    std::shared_ptr<engine::Node> element = node;
    const engine::Vec2 anchor = node->getAnchorPoint();
    if (anchor.x != 0.f || anchor.y != 0.f) {
        // The layout places a node by its lower-left corner; a holder of the same size keeps
        // the node where it would look unanchored.
        const engine::Size size(node->getContentSize().width * node->getScaleX(),
                                node->getContentSize().height * node->getScaleY());
        element = engine::Node::create();
        element->setContentSize(size);
        // With anchor (0.5, 0.5), content of 40 by 20 and scale 2, the holder is 80 by 40 and the
        // node sits at (40, 20), so its lower-left corner meets the holder's origin.
        node->setPosition(anchor.x * size.width, anchor.y * size.height);
        element->addChild(node);
    }
    pushElement(engine::RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, element));
}

std::shared_ptr<engine::Node> RichTextEx::defaultImgCb(const std::string& name, const engine::Size& size) {
    std::shared_ptr<engine::Sprite> sprite;
    if (engine::SpriteFrameCache::getInstance()->getSpriteFrameByName(name))
        sprite = engine::Sprite::createWithSpriteFrameName(name);
    else if (engine::FileUtils::getInstance()->isFileExist(name))
        sprite = engine::Sprite::create(name);
    if (!sprite) return nullptr;
    const engine::Size own = sprite->getContentSize();
    // Checking the image's own sides avoids a division by zero. The axes scale separately, so
    // proportions can change: a 100 by 50 image asked for at 40 by 40 gets scales 0.4 and 0.8.
    if (size.width > 0 && size.height > 0 && own.width > 0 && own.height > 0)
        sprite->setScale(size.width / own.width, size.height / own.height);
    return sprite;
}

// Tag content reaches the handler undecoded, so entities are decoded here as flushText does for
// plain runs.
std::shared_ptr<engine::Node> RichTextEx::makeWord(const std::string& text) const {
    auto label = engine::Label::createWithTTF(htmlDecode(text), m_textFont, m_fontSize);
    label->setTextColor(engine::Color4B(m_textColor, 255));
    return label;
}

std::shared_ptr<engine::Node> RichTextEx::defaultCb(const std::string& tag, RichTextEx& rich) {
    using namespace engine;
    // valueOf also accepts a tab or "_" after the name; the extra test narrows this to a blank. It
    // runs only once valueOf has matched, which guarantees that the tag has a character at that
    // index.
    if (auto text = valueOf(tag, "blink"); text && tag[5] == ' ') {
        auto word = rich.makeWord(*text);
        word->runAction(RepeatForever::create(Blink::create(10.f, 10)));
        return word;
    }
    if (auto text = valueOf(tag, "rotate"); text && tag[6] == ' ') {
        auto word = rich.makeWord(*text);
        word->runAction(RepeatForever::create(RotateBy::create(0.1f, 5.f)));
        return word;
    }
    if (auto text = valueOf(tag, "scale"); text && tag[5] == ' ') {
        auto word = rich.makeWord(*text);
        // Each round ends at full scale, where the next one starts to shrink.
        word->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(1.f, 0.1f), ScaleTo::create(1.f, 1.f))));
        return word;
    }
    return nullptr;
}

// Expects a trimmed, non-empty tag, as setText passes it. The first rule that matches returns, so
// the order of the rules decides how a tag is read.
void RichTextEx::applyTag(const std::string& tag) {
    if (tag[0] == '#' && (tag.size() == 4 || tag.size() == 7) && isHex(tag.substr(1))) {
        std::string hex = tag.substr(1);
        // The short form doubles each digit: "f80" becomes "ff8800".
        if (hex.size() == 3) hex = {hex[0], hex[0], hex[1], hex[1], hex[2], hex[2]};
        const unsigned long value = std::stoul(hex, nullptr, 16);
        // Each cast keeps the low eight bits: ff8800 gives ff, 88 and 00.
        m_textColor = engine::Color3B(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8),
                                      static_cast<uint8_t>(value));
        return;
    }
    if (tag == "!") {
        m_textColor = m_textColorDef;
        m_fontSize = m_fontSizeDef;
        m_textFont.clear();
        m_outLine = 0;
        m_underLine = false;
        return;
    }
    // Markup is outside text: a size a label cannot draw (a glyph of gigabytes) keeps the current one.
    auto setFontSize = [this](double size) {
        // The range is tested as a double, before narrowing to float. NaN fails both comparisons,
        // so it changes nothing either.
        if (size >= 0 && size <= engine::RichText::MAX_MARKUP_LENGTH) m_fontSize = static_cast<float>(size);
    };
    // Has to precede the plain number rule, because toNumber would read "+4" and "-4" as absolute
    // sizes. Changes build on the current size: from 26, <+4> gives 30 and a following <*2> gives
    // 60. Division by zero leaves the size alone but still uses up the tag.
    if (const char op = tag[0]; op == '+' || op == '-' || op == '*' || op == '/') {
        if (auto n = toNumber(tag.substr(1))) {
            const double value = *n;
            if (op == '+') setFontSize(m_fontSize + value);
            if (op == '-') setFontSize(m_fontSize - value);
            if (op == '*') setFontSize(m_fontSize * value);
            if (op == '/' && value != 0) setFontSize(m_fontSize / value);
            return;
        }
    }
    if (auto n = toNumber(tag)) {
        setFontSize(*n);
        return;
    }
    if (auto name = valueOf(tag, "font")) {
        m_textFont = *name;
        return;
    }
    if (auto size = valueOf(tag, "outLine")) {
        // Markup is outside text: a size no outline can have (nor an int hold) is none.
        const double outline = toNumber(*size).value_or(0);
        // The limit is tested before the cast, since converting a double that an int cannot hold
        // is undefined. NaN fails the test and gives 0; a fraction is cut, so 2.7 becomes 2.
        m_outLine = std::fabs(outline) <= MAX_OUTLINE ? static_cast<int>(outline) : 0;
        return;
    }
    if (auto flag = valueOf(tag, "underLine")) {
        m_underLine = *flag == "true";
        return;
    }
    // The blank test leaves "img_..." to the sized rule below, because valueOf would accept the
    // "_" as well. A missing image still uses up the tag, so the handler does not see it.
    if (auto name = valueOf(tag, "img"); name && tag[3] == ' ') {
        if (auto image = defaultImgCb(*name)) addCustomNode(image);
        return;
    }
    if (tag.rfind("img_", 0) == 0) {
        // img_<width>*<height> <name>
        const size_t star = tag.find('*');
        // The blank is searched from the star onwards. In "img_40*30 icon.png" the star is at 6
        // and the blank at 9, which gives width "40", height "30" and name "icon.png". Without
        // both marks the tag goes on to the handler.
        const size_t blank = tag.find_first_of(" \t", star == std::string::npos ? 0 : star);
        if (star != std::string::npos && blank != std::string::npos) {
            const auto width = toNumber(tag.substr(4, star - 4));
            const auto height = toNumber(tag.substr(star + 1, blank - star - 1));
            const std::string name = trim(tag.substr(blank));
            engine::Size size;
            if (width && height && *width > 0 && *height > 0)
                size = engine::Size(static_cast<float>(*width), static_cast<float>(*height));
            if (auto image = defaultImgCb(name, size)) addCustomNode(image);
            return;
        }
    }
    // setText fills m_callback before it parses, so the function is never empty here.
    if (auto node = m_callback(tag, *this)) addCustomNode(node);
}

std::shared_ptr<RichTextEx> RichTextEx::setText(const std::string& text, TagHandler handler) {
    m_callback = handler ? std::move(handler) : TagHandler(&RichTextEx::defaultCb);
    // m_textFont is not reset, so a font given to setDefaultFont beforehand applies to the new
    // text.
    m_fontSize = m_fontSizeDef;
    m_textColor = m_textColorDef;
    for (const auto& element : m_pushed) removeElement(element);
    m_pushed.clear();
    m_text = text;

    std::string pending;
    // Working byte by byte does not split UTF-8 characters, since the bytes of a multibyte
    // character never equal these ASCII marks.
    for (size_t at = 0; at < text.size(); ++at) {
        const char c = text[at];
        if (c == '<') {
            flushText(pending);
            const size_t close = text.find('>', at + 1);
            if (close == std::string::npos) break;  // an unclosed tag drops the rest
            const std::string tag = trim(text.substr(at + 1, close - at - 1));
            if (!tag.empty()) applyTag(tag);
            // The loop's own increment then steps past the ">".
            at = close;
        } else if (c == '\n') {
            flushText(pending);
            pushElement(engine::RichElementNewLine::create(0, m_textColor, 255));
        } else if (c == '\t') {
            flushText(pending);
            auto space = engine::Node::create();
            // At font size 26 the gap is 52 wide; a height of 1 keeps it from making the line
            // taller.
            space->setContentSize(engine::Size(m_fontSize * 2, 1));
            pushElement(engine::RichElementCustomNode::create(0, engine::Color3B::WHITE, 255, space));
        } else {
            pending += c;
        }
    }
    // The last run has no mark after it to trigger a flush.
    flushText(pending);
    return std::static_pointer_cast<RichTextEx>(getSharedPtr());
}

}  // namespace app
