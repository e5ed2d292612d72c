// Rich text: a row of elements (runs of text, each with its own font, size,
// colour and outline; images; any node; line breaks) laid out left to right
// into lines.
//
// By default the node takes the size of its content and never wraps. After
// ignoreContentAdaptWithSize(false) the content size set by the caller stays:
// its width is the wrapping width, and lines run down from its top (a height of
// 0 grows with the text).
//
// Layout happens in formatText(), which the node runs itself before drawing
// when elements or settings changed; call it to read the size at once.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace engine {

class RichElement {
public:
    enum class Type { TEXT, IMAGE, CUSTOM, NEWLINE };
    virtual ~RichElement() = default;
    RichElement(const RichElement&) = delete;
    RichElement& operator=(const RichElement&) = delete;

    [[nodiscard]] Type getType() const { return m_type; }
    [[nodiscard]] int getTag() const { return m_tag; }
    [[nodiscard]] const Color3B& getColor() const { return m_color; }
    [[nodiscard]] uint8_t getOpacity() const { return m_opacity; }

protected:
    RichElement(Type type, int tag, const Color3B& color, uint8_t opacity)
        : m_type(type), m_tag(tag), m_color(color), m_opacity(opacity) {}

private:
    Type m_type;
    int m_tag;
    Color3B m_color;
    uint8_t m_opacity;
};

/// A run of text; "\n" inside it breaks the line.
class RichElementText : public RichElement {
public:
    static std::shared_ptr<RichElementText> create(int tag, const Color3B& color, uint8_t opacity,
                                                   const std::string& text, const std::string& fontName,
                                                   float fontSize, const Color4B& outlineColor = Color4B::BLACK,
                                                   int outlineSize = 0);
    [[nodiscard]] const std::string& getText() const { return m_text; }
    [[nodiscard]] const std::string& getFontName() const { return m_fontName; }
    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    [[nodiscard]] const Color4B& getOutlineColor() const { return m_outlineColor; }
    [[nodiscard]] int getOutlineSize() const { return m_outlineSize; }

private:
    RichElementText(int tag, const Color3B& color, uint8_t opacity) : RichElement(Type::TEXT, tag, color, opacity) {}
    std::string m_text;
    std::string m_fontName;
    float m_fontSize = 0.f;
    Color4B m_outlineColor;
    int m_outlineSize = 0;
};

/// An image by file name ("ui/coin.png", or "#frame.png" from a sprite sheet).
class RichElementImage : public RichElement {
public:
    /// `size` {0, 0}: the image's own; a side given alone keeps the image's shape.
    static std::shared_ptr<RichElementImage> create(int tag, const Color3B& color, uint8_t opacity,
                                                    const std::string& filePath, const Size& size = {0, 0});
    [[nodiscard]] const std::string& getFilePath() const { return m_filePath; }
    [[nodiscard]] const Size& getSize() const { return m_size; }

private:
    RichElementImage(int tag, const Color3B& color, uint8_t opacity) : RichElement(Type::IMAGE, tag, color, opacity) {}
    std::string m_filePath;
    Size m_size;
};

/// Any node, placed by its scaled content size. The rich text becomes its parent.
class RichElementCustomNode : public RichElement {
public:
    static std::shared_ptr<RichElementCustomNode> create(int tag, const Color3B& color, uint8_t opacity,
                                                         const std::shared_ptr<Node>& node);
    [[nodiscard]] const std::shared_ptr<Node>& getCustomNode() const { return m_node; }

private:
    RichElementCustomNode(int tag, const Color3B& color, uint8_t opacity)
        : RichElement(Type::CUSTOM, tag, color, opacity) {}
    std::shared_ptr<Node> m_node;
};

/// Ends the current line.
class RichElementNewLine : public RichElement {
public:
    static std::shared_ptr<RichElementNewLine> create(int tag, const Color3B& color, uint8_t opacity);

private:
    RichElementNewLine(int tag, const Color3B& color, uint8_t opacity)
        : RichElement(Type::NEWLINE, tag, color, opacity) {}
};

/// The node an image element draws with: a placeholder box of the image's listed size
/// ("placeholder_sizes.json": short name or file name to [width, height]; 64 x 64 when not listed).
[[nodiscard]] std::shared_ptr<Node> createRichImageNode(const std::string& filePath);

class RichText : public Node {
public:
    /// Where elements lower than their line sit in it.
    enum class VerticalAlignment { BOTTOM, CENTER, TOP };

    static std::shared_ptr<RichText> create();
    /// From markup: <font face="" size="" color="#RRGGBB">, <outline color="" size="">,
    /// <img src="" width="" height=""/>, <br/>; other tags keep their text and add no style.
    /// The attributes missing from the outermost text take the defaults given here.
    /// nullptr (logged with the reason) when the markup is not well formed or longer than
    /// MAX_MARKUP_BYTES; tinyxml2 refuses elements nested past its depth limit. Sizes outside
    /// 0..MAX_MARKUP_LENGTH take the current one; texts are repaired to valid UTF-8.
    static constexpr size_t MAX_MARKUP_BYTES = size_t{1} << 20;
    static constexpr float MAX_MARKUP_LENGTH = 4096.f;
    static std::shared_ptr<RichText> createWithXML(const std::string& xml, const std::string& fontName = "",
                                                   float fontSize = 12, const Color3B& color = Color3B::WHITE);
    RichText();

    // Elements
    void pushBackElement(const std::shared_ptr<RichElement>& element);
    /// Inserts before `index`; an index past the end appends.
    void insertElement(const std::shared_ptr<RichElement>& element, size_t index);
    /// Removes the element at `index`; out of range is refused with a warning.
    void removeElement(size_t index);
    void removeElement(const std::shared_ptr<RichElement>& element);
    [[nodiscard]] const std::vector<std::shared_ptr<RichElement>>& getElements() const { return m_elements; }

    // Layout
    /// true (the default): the node takes its content's size and does not wrap. false: the
    /// content size set by the caller stays and its width wraps the lines.
    void ignoreContentAdaptWithSize(bool ignore);
    [[nodiscard]] bool isIgnoreContentAdaptWithSize() const { return m_ignoreSize; }
    void setContentSize(const Size& size) override;
    /// Space between lines, in points.
    void setVerticalSpace(float space);
    [[nodiscard]] float getVerticalSpace() const { return m_verticalSpace; }
    void setVerticalAlignment(VerticalAlignment align);
    [[nodiscard]] VerticalAlignment getVerticalAlignment() const { return m_verticalAlign; }

    /// Lays the elements out now when anything changed since the last layout.
    void formatText();
    /// After formatText(): the nodes of each line, left to right (labels, images, custom nodes).
    [[nodiscard]] const std::vector<std::vector<std::shared_ptr<Node>>>& getLines() const { return m_lines; }

    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;

private:
    void setNodeSize(const Size& size) { Node::setContentSize(size); }

    std::vector<std::shared_ptr<RichElement>> m_elements;
    std::shared_ptr<Node> m_container;  // holds the laid-out nodes, so that the caller's own children stay apart
    std::vector<std::vector<std::shared_ptr<Node>>> m_lines;
    bool m_ignoreSize = true;
    Size m_customSize;
    float m_verticalSpace = 0.f;
    VerticalAlignment m_verticalAlign = VerticalAlignment::BOTTOM;
    bool m_formatDirty = true;  // set by every change to the elements or the layout settings
};

}  // namespace engine
