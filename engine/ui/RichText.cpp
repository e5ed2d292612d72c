/*
 * Turns a list of elements, built by hand or parsed from a small XML markup, into rows of labels,
 * sprites and custom nodes. Edits only change the element list or a setting and raise a dirty
 * flag; formatText, called on each visit, does the work once for however many edits came before.
 * It first breaks the elements into lines, then measures the lines, and at last positions the
 * nodes and adds them to an inner container. Until it has run, the node's size and children
 * reflect the previous format.
 */
#include "engine/ui/RichText.h"

#include <tinyxml2.h>

#include <algorithm>
#include <cmath>
#include <limits>

#include "engine/io/FileUtils.h"
#include "engine/render/FontCache.h"
#include "engine/ui/Label.h"
#include "engine/Log.h"
#include "engine/nodes/Sprite.h"
#include "engine/Utf8.h"

namespace engine {

std::shared_ptr<RichElementText> RichElementText::create(int tag, const Color3B& color, uint8_t opacity,
                                                         const std::string& text, const std::string& fontName,
                                                         float fontSize, const Color4B& outlineColor,
                                                         int outlineSize) {
    std::shared_ptr<RichElementText> element(new RichElementText(tag, color, opacity));
    element->m_text = text;
    element->m_fontName = fontName;
    element->m_fontSize = fontSize;
    element->m_outlineColor = outlineColor;
    // A negative outline becomes 0, which formatText takes as no outline.
    element->m_outlineSize = std::max(0, outlineSize);
    return element;
}

std::shared_ptr<RichElementImage> RichElementImage::create(int tag, const Color3B& color, uint8_t opacity,
                                                           const std::string& filePath, const Size& size) {
    std::shared_ptr<RichElementImage> element(new RichElementImage(tag, color, opacity));
    element->m_filePath = filePath;
    // A side of 0 means "not given": formatText then scales it along with the other side, or keeps
    // the image's own size when both are 0.
    element->m_size = {std::max(0.f, size.width), std::max(0.f, size.height)};
    return element;
}

std::shared_ptr<RichElementCustomNode> RichElementCustomNode::create(int tag, const Color3B& color, uint8_t opacity,
                                                                     const std::shared_ptr<Node>& node) {
    std::shared_ptr<RichElementCustomNode> element(new RichElementCustomNode(tag, color, opacity));
    // The node may be null; formatText then skips the element.
    element->m_node = node;
    return element;
}

std::shared_ptr<RichElementNewLine> RichElementNewLine::create(int tag, const Color3B& color, uint8_t opacity) {
    return std::shared_ptr<RichElementNewLine>(new RichElementNewLine(tag, color, opacity));
}

std::shared_ptr<Node> createRichImageNode(const std::string& filePath) { return Sprite::create(filePath); }

std::shared_ptr<RichText> RichText::create() { return std::make_shared<RichText>(); }

namespace {

// The style in force at one point of the markup. Each nested tag works on its own copy, so the
// outer style is back when the tag closes.
struct MarkupStyle {
    std::string font;
    float size = 12.f;
    Color3B color;
    uint8_t opacity = 255;
    Color4B outlineColor = Color4B::BLACK;
    int outlineSize = 0;
};

/// "#RRGGBB" or "#RRGGBBAA" (the "#" optional); false when it is neither.
bool parseColor(const char* text, Color3B& color, uint8_t& opacity) {
    // A null text becomes empty and is refused by the length check. The outputs are written only
    // on success, and opacity only when eight digits are given.
    std::string hex = text ? text : "";
    if (!hex.empty() && hex[0] == '#') hex.erase(0, 1);
    if ((hex.size() != 6 && hex.size() != 8) || hex.find_first_not_of("0123456789abcdefABCDEF") != std::string::npos)
        return false;
    // Cannot throw: the text is 6 or 8 hex digits by now, which fit in 32 bits.
    unsigned long value = std::stoul(hex, nullptr, 16);
    if (hex.size() == 8) {
        opacity = static_cast<uint8_t>(value & 0xFF);
        // Drops the alpha byte so that both forms end as RRGGBB: 11223380 gives opacity 128 and
        // leaves 112233.
        value >>= 8;
    }
    color = Color3B(static_cast<uint8_t>(value >> 16), static_cast<uint8_t>(value >> 8), static_cast<uint8_t>(value));
    return true;
}

// Markup sizes are drawn: a length outside 0..MAX_MARKUP_LENGTH (or not a number) is `fallback`.
float saneLength(float value, float fallback) {
    // Negative, huge, infinite and NaN values all give the fallback, so a width of -5 on an image
    // counts as not given.
    return std::isfinite(value) && value >= 0.f && value <= RichText::MAX_MARKUP_LENGTH ? value : fallback;
}

// Walks the tree depth first, so elements are appended in reading order. Text uses the style
// passed in; a tag changes only the copy handed to its own children.
void appendMarkup(RichText& rich, const tinyxml2::XMLNode* parent, const MarkupStyle& style) {
    for (const auto* child = parent->FirstChild(); child; child = child->NextSibling()) {
        if (const auto* textNode = child->ToText()) {
            // Invalid UTF-8 is repaired here, before the text reaches measuring and drawing.
            rich.pushBackElement(RichElementText::create(0, style.color, style.opacity, utf8::repaired(textNode->Value()), style.font,
                                                         style.size, style.outlineColor, style.outlineSize));
            continue;
        }
        const auto* element = child->ToElement();
        // XML comments and other nodes that are neither text nor elements are skipped.
        if (!element) continue;
        const std::string tag = element->Name();
        MarkupStyle inner = style;
        if (tag == "br") {
            rich.pushBackElement(RichElementNewLine::create(0, style.color, style.opacity));
        } else if (tag == "img") {
            const char* src = element->Attribute("src");
            if (!src) {
                logWarning("rich text: <img> without src ignored");
                continue;
            }
            Size size(saneLength(element->FloatAttribute("width", 0.f), 0.f),
                      saneLength(element->FloatAttribute("height", 0.f), 0.f));
            rich.pushBackElement(RichElementImage::create(0, style.color, style.opacity, src, size));
        } else if (tag == "font") {
            if (const char* face = element->Attribute("face")) inner.font = face;
            // A missing or unreadable size keeps the surrounding one. The floor of 1 turns
            // size="0" into 1, so no font of zero height is requested.
            inner.size = std::max(1.f, saneLength(element->FloatAttribute("size", style.size), style.size));
            // Eight digits set the opacity of the text too; six leave the inherited one.
            if (const char* color = element->Attribute("color"); color && !parseColor(color, inner.color, inner.opacity))
                logWarning("rich text: colour '", color, "' is not #RRGGBB; kept the current colour");
        } else if (tag == "outline") {
            inner.outlineSize = std::clamp(element->IntAttribute("size", 1), 0, static_cast<int>(RichText::MAX_MARKUP_LENGTH));
            Color3B c(inner.outlineColor.r, inner.outlineColor.g, inner.outlineColor.b);
            // Starts opaque, so a six-digit colour gives a solid outline even inside a translucent
            // one. With no colour or a bad one, the inherited outline colour stays.
            uint8_t a = 255;
            if (const char* color = element->Attribute("color"); color && parseColor(color, c, a))
                inner.outlineColor = Color4B(c, a);
        } else {
            logOnce(LogLevel::Info, "rich text: <" + tag + "> adds no style here; its text is kept");
        }
        // Also reached for br, img and unknown tags, whose inner text is kept in the unchanged
        // style.
        appendMarkup(rich, element, inner);
    }
}

}  // namespace

std::shared_ptr<RichText> RichText::createWithXML(const std::string& xml, const std::string& fontName, float fontSize,
                                                  const Color3B& color) {
    // Checked before parsing, so the cost of oversized markup is never paid. Callers must expect
    // nullptr here and for malformed markup.
    if (xml.size() > MAX_MARKUP_BYTES) {
        logError("rich text: markup of ", xml.size(), " bytes is over the limit of ", MAX_MARKUP_BYTES);
        return nullptr;
    }
    // Entities are decoded and white space inside text is kept, so line feeds in the markup reach
    // formatText and break lines there.
    tinyxml2::XMLDocument doc(true, tinyxml2::PRESERVE_WHITESPACE);
    // XML allows a single root element, while the markup may be plain text or several tags side by
    // side.
    const std::string wrapped = "<root>" + xml + "</root>";
    if (doc.Parse(wrapped.c_str(), wrapped.size()) != tinyxml2::XML_SUCCESS) {
        // Only the start of the markup is logged, with broken UTF-8 repaired.
        logError("rich text: markup is not well formed (", utf8::repaired(doc.ErrorStr()), "): ",
                 utf8::repaired(utf8::substr(xml, 0, 200)));
        return nullptr;
    }
    auto rich = create();
    MarkupStyle style;
    style.font = fontName;
    style.size = fontSize;
    style.color = color;
    appendMarkup(*rich, doc.RootElement(), style);
    return rich;
}

RichText::RichText() : m_container(Node::create()) {
    useOwnVisit();
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // The flags are needed on the container as well: it sits between this node and the pieces, and
    // would otherwise stop colour and opacity from reaching them.
    m_container->setCascadeOpacityEnabled(true);
    m_container->setCascadeColorEnabled(true);
    addChild(m_container);
}

void RichText::pushBackElement(const std::shared_ptr<RichElement>& element) {
    if (!element) return;
    m_elements.push_back(element);
    m_formatDirty = true;
}

void RichText::insertElement(const std::shared_ptr<RichElement>& element, size_t index) {
    if (!element) return;
    // An index past the end appends.
    m_elements.insert(m_elements.begin() + static_cast<std::ptrdiff_t>(std::min(index, m_elements.size())), element);
    m_formatDirty = true;
}

void RichText::removeElement(size_t index) {
    if (index >= m_elements.size()) {
        logWarning("RichText '", getName(), "': no element at ", index, " (", m_elements.size(), " elements)");
        return;
    }
    m_elements.erase(m_elements.begin() + static_cast<std::ptrdiff_t>(index));
    m_formatDirty = true;
}

void RichText::removeElement(const std::shared_ptr<RichElement>& element) {
    // Compares pointers and removes the first match only, so an element added twice stays once.
    auto it = std::find(m_elements.begin(), m_elements.end(), element);
    if (it == m_elements.end()) {
        logWarning("RichText '", getName(), "': that element is not in it");
        return;
    }
    m_elements.erase(it);
    m_formatDirty = true;
}

void RichText::ignoreContentAdaptWithSize(bool ignore) {
    m_ignoreSize = ignore;
    m_formatDirty = true;
}

void RichText::setContentSize(const Size& size) {
    // Remembered apart from the node's size, because formatText replaces the latter with its
    // result and must still know what the caller asked for.
    m_customSize = size;
    Node::setContentSize(size);
    m_formatDirty = true;
}

void RichText::setVerticalSpace(float space) {
    m_verticalSpace = space;
    m_formatDirty = true;
}

void RichText::setVerticalAlignment(VerticalAlignment align) {
    m_verticalAlign = align;
    m_formatDirty = true;
}

void RichText::formatText() {
    if (!m_formatDirty) return;
    m_formatDirty = false;

    // Custom nodes are the caller's: they leave without cleanup so their actions go on.
    m_container->removeAllChildren(false);
    // There is always at least one line, so back() is valid even with no elements.
    m_lines.assign(1, {});
    const bool wrap = !m_ignoreSize && m_customSize.width > 0.f;
    // Without wrapping the limit is practically endless, so place() never breaks a line.
    const float lineWidth = wrap ? m_customSize.width : std::numeric_limits<float>::max();
    float x = 0.f;
    float emptyLineHeight = 0.f;  // an empty line is as high as the text before it
    std::vector<float> emptyHeights;  // per line, for lines that end up with no node

    auto newLine = [&] {
        // Records the height for the line being ended. With the push after the loop this gives one
        // entry per line, so indices match m_lines. Breaks before the first text record 0.
        emptyHeights.push_back(emptyLineHeight);
        m_lines.emplace_back();
        x = 0.f;
    };
    auto place = [&](const std::shared_ptr<Node>& node) {
        Size box(node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY());
        // The x > 0 test puts a node wider than the line at the start of a row instead of breaking
        // before it. Half a point absorbs rounding: on a line of 100 with 60 used, a width of 40.3
        // stays and 41 moves down.
        if (x > 0.f && x + box.width > lineWidth + 0.5f) newLine();
        m_lines.back().push_back(node);
        x += box.width;
    };

    for (const auto& element : m_elements) {
        switch (element->getType()) {
            case RichElement::Type::TEXT: {
                const auto& text = static_cast<const RichElementText&>(*element);
                // One font for the whole run, so that its pieces are drawn as they were measured.
                const std::string font =
                    FontCache::getInstance()->resolveFontPathForText(text.getFontName(), text.getText());
                auto makeLabel = [&](const std::string& piece) {
                    auto label = Label::createWithTTF(piece, font, text.getFontSize());
                    if (text.getOutlineSize() > 0) label->enableOutline(text.getOutlineColor(), text.getOutlineSize());
                    label->setTextColor(Color4B(text.getColor(), 255));
                    label->setOpacity(text.getOpacity());
                    label->setAnchorPoint({0, 0});
                    return label;
                };
                // An empty label with the run's font, size and outline, so widths are measured
                // with the settings the pieces are drawn with.
                auto measurer = makeLabel("");
                // The outline adds its size above and below.
                emptyLineHeight = measurer->getLineHeight() + 2.f * text.getOutlineSize();
                TextMeasure measure = [&](const std::string& s) { return measurer->measureText(s); };
                size_t start = 0;
                // Uses <= so that a trailing line feed counts: "a\n" gives "a" and then an empty
                // paragraph, which starts a new line. Empty text runs once and breaks nothing.
                for (bool first = true; start <= text.getText().size(); first = false) {
                    size_t end = std::min(text.getText().find('\n', start), text.getText().size());
                    if (!first) newLine();
                    std::string paragraph = text.getText().substr(start, end - start);
                    // Advanced before the continue below, or an empty paragraph would loop for
                    // ever.
                    start = end + 1;
                    if (paragraph.empty()) continue;
                    std::vector<std::string> pieces =
                        wrap ? wrapParagraph(paragraph, lineWidth - x, lineWidth, measure, x > 0.f)
                             : std::vector<std::string>{paragraph};
                    for (size_t i = 0; i < pieces.size(); ++i) {
                        if (i > 0) newLine();
                        // An empty first piece places nothing, and the break before the next piece
                        // then moves the text to a fresh line.
                        if (!pieces[i].empty()) {
                            auto label = makeLabel(pieces[i]);
                            // Added directly, not through place(), because the text is already
                            // wrapped and must not be broken a second time.
                            m_lines.back().push_back(label);
                            x += label->getContentSize().width;
                        }
                    }
                }
                break;
            }
            case RichElement::Type::IMAGE: {
                const auto& image = static_cast<const RichElementImage&>(*element);
                auto node = createRichImageNode(image.getFilePath());
                const Size own = node->getContentSize();
                // An image without a size of its own is left unscaled, which also avoids dividing
                // by zero.
                if (own.width > 0.f && own.height > 0.f && (image.getSize().width > 0.f || image.getSize().height > 0.f)) {
                    float sx = image.getSize().width > 0.f ? image.getSize().width / own.width : 0.f;
                    float sy = image.getSize().height > 0.f ? image.getSize().height / own.height : 0.f;
                    // A side not given takes the other's scale: a 200x100 image asked for 50x0
                    // gets 0.25 both ways and shows as 50x25. With both given, it may be
                    // stretched.
                    node->setScale(sx > 0.f ? sx : sy, sy > 0.f ? sy : sx);
                }
                node->setColor(element->getColor());
                node->setOpacity(element->getOpacity());
                node->setAnchorPoint({0, 0});
                place(node);
                break;
            }
            case RichElement::Type::CUSTOM: {
                const auto& node = static_cast<const RichElementCustomNode&>(*element).getCustomNode();
                if (!node) break;
                // The node may still hang under another parent and must be free before it is added
                // below. No cleanup, as with the container's children above.
                if (node->getParent()) node->removeFromParent(false);
                place(node);
                break;
            }
            case RichElement::Type::NEWLINE:
                newLine();
                break;
        }
    }
    // The last line is not ended by newLine(), so its entry is added here.
    emptyHeights.push_back(emptyLineHeight);

    // Line heights from their tallest node, then rows from the top down.
    std::vector<float> heights;
    float total = 0.f, widest = 0.f;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        float h = 0.f, w = 0.f;
        for (const auto& node : m_lines[i]) {
            h = std::max(h, node->getContentSize().height * node->getScaleY());
            w += node->getContentSize().width * node->getScaleX();
        }
        if (m_lines[i].empty()) h = emptyHeights[i];
        heights.push_back(h);
        // Space goes between lines only: heights of 20 and 30 with a space of 5 total 55.
        total += h + (i > 0 ? m_verticalSpace : 0.f);
        widest = std::max(widest, w);
    }
    // A given height wins over the measured one, so rows may leave room at the bottom or run below
    // it.
    Size size = m_ignoreSize ? Size(widest, total)
                             : Size(m_customSize.width, m_customSize.height > 0.f ? m_customSize.height : total);
    // Not setContentSize, which would overwrite the requested size and mark the text dirty again
    // on every format.
    setNodeSize(size);
    m_container->setContentSize(size);

    float top = size.height;
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // With a height of 100 and the lines above, the first row spans 100 to 80 and the second
        // 75 to 45.
        float bottom = top - heights[i];
        float lineX = 0.f;
        for (const auto& node : m_lines[i]) {
            Size box(node->getContentSize().width * node->getScaleX(), node->getContentSize().height * node->getScaleY());
            // Bottom alignment is the default. In a row 30 high, a node of 20 is raised by 0 for
            // bottom, 5 for centre and 10 for top.
            float y = bottom;
            if (m_verticalAlign == VerticalAlignment::CENTER) y += (heights[i] - box.height) / 2.f;
            if (m_verticalAlign == VerticalAlignment::TOP) y = top - box.height;
            const Vec2& anchor = node->getAnchorPoint();
            // A position names the anchor point, so the anchor's share of the box is added. Labels
            // and images use (0, 0); custom nodes keep their own anchor.
            node->setPosition(lineX + anchor.x * box.width, y + anchor.y * box.height);
            m_container->addChild(node);
            lineX += box.width;
        }
        top = bottom - m_verticalSpace;
    }
}

void RichText::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Must come before the base visit, so that the children drawn are the freshly placed ones. It
    // returns at once when nothing has changed.
    formatText();
    Node::visit(renderer, parentTransform);
}

}  // namespace engine
