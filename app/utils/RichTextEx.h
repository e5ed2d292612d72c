// A rich text read from a light inline mark-up in angle brackets:
//   <#f00> <#ff0000>   colour          <!>            back to the defaults
//   <+4> <-4> <*2> </2> font size changed by a number;  <30> font size
//   <font name>  font   <outLine 2>  outline size   <underLine true>  underline
//   <img name>  <img_40*40 name>     an image (sprite-sheet frame, else file), sized
//   <anything else>  handed to the tag handler, whose node (if any) is added
// A line feed starts a new line; a tab leaves two font sizes of space.
// Entities (&amp; &quot; &#039; &lt; &gt;) in plain text are decoded.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "engine/ui/RichText.h"

namespace app {

class RichTextEx : public engine::RichText {
public:
    /// Builds the node of a tag no rule takes (the tag's trimmed content); nullptr adds nothing.
    using TagHandler = std::function<std::shared_ptr<engine::Node>(const std::string& tag, RichTextEx& rich)>;

    /// Defaults: font size 26 and colour (11, 11, 11).
    static std::shared_ptr<RichTextEx> create(std::optional<float> fontSize = std::nullopt,
                                              std::optional<engine::Color3B> color = std::nullopt);

    /// Replaces the whole content; `handler` (else defaultCb) takes the unknown tags.
    std::shared_ptr<RichTextEx> setText(const std::string& text, TagHandler handler = nullptr);
    /// true: wraps within the node's width; false: the node takes its content's size.
    std::shared_ptr<RichTextEx> setMultiLineMode(bool multiLine);
    void setDefaultFont(const std::string& fontName) { m_textFont = fontName; }
    /// Adds a node as an element; one not anchored at (0, 0) is wrapped so that it looks the same.
    void addCustomNode(const std::shared_ptr<engine::Node>& node);

    [[nodiscard]] static std::string htmlEncode(const std::string& text);
    [[nodiscard]] static std::string htmlDecode(const std::string& text);
    /// "blink text", "rotate text", "scale text": an animated word; anything else: nothing.
    static std::shared_ptr<engine::Node> defaultCb(const std::string& tag, RichTextEx& rich);
    /// The image of an image tag: a loaded sprite-sheet frame of that name, else the file,
    /// else nullptr; drawn at `size` when both sides are above 0.
    static std::shared_ptr<engine::Node> defaultImgCb(const std::string& name, const engine::Size& size = {0, 0});

    [[nodiscard]] float getFontSize() const { return m_fontSize; }
    [[nodiscard]] const engine::Color3B& getTextColor() const { return m_textColor; }
    [[nodiscard]] const std::string& getText() const { return m_text; }
    [[nodiscard]] bool isUnderLine() const { return m_underLine; }

    RichTextEx(float fontSize, const engine::Color3B& color);

private:
    void pushElement(const std::shared_ptr<engine::RichElement>& element);
    void flushText(std::string& pending);
    void applyTag(const std::string& tag);
    /// A label of `text` in the current size and colour, for the animated words.
    [[nodiscard]] std::shared_ptr<engine::Node> makeWord(const std::string& text) const;

    float m_fontSizeDef;
    engine::Color3B m_textColorDef;
    float m_fontSize;
    engine::Color3B m_textColor;
    std::string m_textFont;  // "" is the default font
    int m_outLine = 0;
    bool m_underLine = false;  // kept for the tag; the engine's text runs draw no underline
    std::vector<std::shared_ptr<engine::RichElement>> m_pushed;  // the elements of the current text
    std::string m_text;
    TagHandler m_callback;
};

}  // namespace app
