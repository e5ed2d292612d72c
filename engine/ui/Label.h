// A text node drawn from a TrueType font: one or more lines, wrapped within a
// width, aligned in fixed dimensions or sized to the text, with an optional
// outline and a shadow (offset and blur).
//
// Layout (lines and content size) is recomputed at once whenever the text or
// a setting changes, so getContentSize() is always current. The pixels are
// rendered lazily into one RGBA texture on the next draw or getTextTexture(),
// and drawn as one quad tinted by the displayed colour and opacity (colour and
// opacity cascade from the parent). One point is one pixel.
//
// setTextColor() colours the glyphs themselves; setColor() (the node's colour)
// tints everything, outline and shadow included.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "engine/render/FontCache.h"
#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace engine {

class Texture2D;

enum class TextHAlignment { LEFT, CENTER, RIGHT };
enum class TextVAlignment { TOP, CENTER, BOTTOM };

struct TTFConfig {
    std::string fontFilePath;
    float fontSize = 12.f;
    int outlineSize = 0;  // pixels; 0: no outline
};

/// Width of a piece of text, in points.
using TextMeasure = std::function<float(const std::string&)>;

/// Breaks one paragraph (no line feeds) into lines: between words where there are spaces,
/// between characters in Chinese, Japanese and Korean text, and inside a word only when it is
/// longer than a line. Never inside a UTF-8 character; a line holds at least one character.
/// The first line may be `firstLineWidth` wide, the others `lineWidth`. With
/// `firstLineMayBeEmpty` (the line already holds something) the first line is "" when
/// nothing fits in it. Wrapped lines lose their trailing spaces; the last line keeps them.
[[nodiscard]] std::vector<std::string> wrapParagraph(const std::string& paragraph, float firstLineWidth,
                                                     float lineWidth, const TextMeasure& measure,
                                                     bool firstLineMayBeEmpty = false);

class Label : public Node {
public:
    /// What a label with fixed dimensions does with text that does not fit.
    enum class Overflow {
        NONE,    // the text runs out of the box
        SHRINK,  // the font shrinks until the text fits
    };

    static std::shared_ptr<Label> create();
    /// `dimensions` {0, 0}: the label takes the size of its text; a width alone wraps the text.
    static std::shared_ptr<Label> createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                                const Size& dimensions = {0, 0},
                                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                                TextVAlignment vAlign = TextVAlignment::TOP);
    static std::shared_ptr<Label> createWithTTF(const TTFConfig& config, const std::string& text,
                                                TextHAlignment hAlign = TextHAlignment::LEFT,
                                                float maxLineWidth = 0);
    /// A system font by name ("Arial", "" for the default); drawn with the system's fonts.
    static std::shared_ptr<Label> createWithSystemFont(const std::string& text, const std::string& fontName,
                                                       float fontSize, const Size& dimensions = {0, 0},
                                                       TextHAlignment hAlign = TextHAlignment::LEFT,
                                                       TextVAlignment vAlign = TextVAlignment::TOP);
    Label();

    // Text
    virtual void setString(const std::string& text);
    [[nodiscard]] const std::string& getString() const { return m_text; }
    /// Characters (not bytes) in the text.
    [[nodiscard]] size_t getStringLength() const;
    /// Lines after wrapping; 0 for an empty text.
    [[nodiscard]] int getStringNumLines() const;
    [[nodiscard]] const std::vector<std::string>& getLines() const { return m_lines; }

    // Font
    void setTTFConfig(const TTFConfig& config);
    [[nodiscard]] const TTFConfig& getTTFConfig() const { return m_config; }
    void setSystemFontName(const std::string& name);
    [[nodiscard]] const std::string& getSystemFontName() const { return m_config.fontFilePath; }
    void setSystemFontSize(float size);
    [[nodiscard]] float getSystemFontSize() const { return m_config.fontSize; }
    [[nodiscard]] bool isSystemFont() const { return m_systemFont; }
    /// The size the text is drawn at: the configured one, or smaller under Overflow::SHRINK.
    [[nodiscard]] float getRenderingFontSize() const { return static_cast<float>(m_renderSize); }
    /// The font file the text is drawn with (after fallbacks).
    [[nodiscard]] const std::string& getResolvedFontPath() const { return m_fontPath; }

    // Colour and effects
    void setTextColor(const Color4B& color);
    [[nodiscard]] const Color4B& getTextColor() const { return m_textColor; }
    /// An outline `sizePx` wide around the glyphs; it grows the text's extent by that much on every side.
    void enableOutline(const Color4B& color, int sizePx = 1);
    /// A copy of the text (and outline) under it, moved by `offset` (y up) and blurred by `blurRadius` pixels.
    void enableShadow(const Color4B& color = Color4B::BLACK, const Size& offset = {2, -2}, int blurRadius = 0);
    /// Turns outline and shadow off.
    void disableEffect();
    [[nodiscard]] bool isOutlineEnabled() const { return m_config.outlineSize > 0; }
    [[nodiscard]] int getOutlineSize() const { return m_config.outlineSize; }
    [[nodiscard]] const Color4B& getOutlineColor() const { return m_outlineColor; }
    [[nodiscard]] bool isShadowEnabled() const { return m_shadowEnabled; }
    [[nodiscard]] const Size& getShadowOffset() const { return m_shadowOffset; }
    [[nodiscard]] int getShadowBlurRadius() const { return m_shadowBlur; }
    [[nodiscard]] const Color4B& getShadowColor() const { return m_shadowColor; }

    // Layout
    /// Fixed dimensions ({0, 0}: sized to the text). A width also sets the wrapping width.
    void setDimensions(float width, float height);
    [[nodiscard]] const Size& getDimensions() const { return m_dimensions; }
    void setWidth(float width) { setDimensions(width, m_dimensions.height); }
    void setHeight(float height) { setDimensions(m_dimensions.width, height); }
    /// Wraps lines at this width (0: no wrapping) without fixing the label's size.
    void setMaxLineWidth(float width);
    [[nodiscard]] float getMaxLineWidth() const { return m_maxLineWidth; }
    void setHorizontalAlignment(TextHAlignment align);
    void setVerticalAlignment(TextVAlignment align);
    void setAlignment(TextHAlignment hAlign) { setHorizontalAlignment(hAlign); }
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    [[nodiscard]] TextHAlignment getHorizontalAlignment() const { return m_hAlign; }
    [[nodiscard]] TextVAlignment getVerticalAlignment() const { return m_vAlign; }
    /// Distance from one line's top to the next (the font's height until set; <= 0 restores it).
    void setLineHeight(float height);
    [[nodiscard]] float getLineHeight() const;
    /// Extra space between lines (may be negative).
    void setLineSpacing(float spacing);
    [[nodiscard]] float getLineSpacing() const { return m_lineSpacing; }
    /// Extra space between characters (may be negative).
    void setAdditionalKerning(float space);
    [[nodiscard]] float getAdditionalKerning() const { return m_kerning; }
    void setOverflow(Overflow overflow);
    [[nodiscard]] Overflow getOverflow() const { return m_overflow; }

    /// Width of `text` on one line in this label's font, kerning and outline.
    [[nodiscard]] float measureText(const std::string& text);

    // Drawing
    /// The rendered text (rendered now when out of date); null for an empty text.
    const std::shared_ptr<Texture2D>& getTextTexture();
    /// Where the texture lies in the node's content space: the content rect, grown by a shadow
    /// or text that runs out of fixed dimensions.
    [[nodiscard]] Rect getTextTextureRect();
    void draw(Renderer& renderer, const AffineTransform& transform) override;

private:
    void updateLayout();
    void renderTexture();
    /// Width of one line without outline.
    [[nodiscard]] int lineAdvance(TTF_Font* font, const std::string& line) const;
    [[nodiscard]] float lineHeightFor(int fontHeight) const;

    std::string m_text;
    TTFConfig m_config;
    bool m_systemFont = false;
    Color4B m_textColor = Color4B::WHITE;
    Color4B m_outlineColor = Color4B::BLACK;
    bool m_shadowEnabled = false;
    Color4B m_shadowColor = Color4B::BLACK;
    Size m_shadowOffset{2, -2};
    int m_shadowBlur = 0;

    Size m_dimensions;
    float m_maxLineWidth = 0.f;
    TextHAlignment m_hAlign = TextHAlignment::LEFT;
    TextVAlignment m_vAlign = TextVAlignment::TOP;
    float m_lineHeight = 0.f;  // 0: the font's height
    float m_lineSpacing = 0.f;
    float m_kerning = 0.f;
    Overflow m_overflow = Overflow::NONE;

    // Layout results, rebuilt by updateLayout()
    std::string m_fontPath;           // resolved file
    int m_renderSize = 12;            // pixel size actually used
    int m_fontHeight = 0;             // of the font at m_renderSize
    std::vector<std::string> m_lines;
    std::vector<int> m_lineWidths;    // without outline
    Rect m_blockRect;                 // the text and its outline, in content space

    // Pixels, rebuilt by renderTexture() while m_textureDirty (set by any layout or style change)
    bool m_textureDirty = true;
    std::shared_ptr<Texture2D> m_texture;
    Rect m_textureRect;
};

}  // namespace engine
