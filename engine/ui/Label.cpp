/*
 * Turns a string and its style settings into wrapped, aligned lines and then into one RGBA texture
 * drawn as a quad. Setters that affect measurement go through updateLayout(), which picks the
 * font, wraps, measures and places the text block; those that affect pixels alone just set
 * m_textureDirty. renderTexture() runs later, on demand, and reads the stored lines, widths,
 * render size and block rect, so it relies on layout having run after the last change to them.
 * Layout works in content space with y up, while pixel buffers store the top row first.
 */
#include "engine/ui/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>
#include <string_view>

#include "engine/render/FontCache.h"
#include "engine/Log.h"
#include "engine/render/Texture2D.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

// Space and tab are the blanks at which text may wrap; trimRight() strips the same two, and the
// sets must stay equal.
bool isSpace(const std::string& ch) { return ch == " " || ch == "\t"; }

/// Punctuation that may not begin a line: it stays with the character before it.
bool isNonStarter(const std::string& ch) {
    // Compared as whole UTF-8 characters, so multi-byte marks need no decoding.
    static const std::string_view kNonStarters[] = {",", ".", ";", ":", "!", "?", ")", "]", "}", "%",
                                                   "，", "。", "、", "；", "：", "？", "！", "）", "」",
                                                   "』", "】", "》", "〉", "”", "’", "…", "·", "～"};
    return std::find(std::begin(kNonStarters), std::end(kNonStarters), ch) != std::end(kNonStarters);
}

bool isCJKChar(const std::string& ch) {
    std::u32string cps = utf8::decode(ch);
    return cps.size() == 1 && utf8::isCJK(cps[0]);
}

// The smallest piece that wrapParagraph() moves to the next line as a whole.
struct Token {
    std::string text;
    bool space = false;
};

/// Spaces, words, and single CJK characters (each with any punctuation that follows it).
std::vector<Token> tokenize(const std::string& paragraph) {
    std::vector<Token> tokens;
    // Glued punctuation leaves this flag alone: "a,b" stays one token, while a letter after a CJK
    // character and its comma opens a new one.
    bool lastIsWord = false;  // the last token is a run of non-CJK letters still open
    for (const std::string& ch : utf8::split(paragraph)) {
        if (isSpace(ch)) {
            // A run of blanks collects in a single token, so it is kept or dropped as a unit.
            if (tokens.empty() || !tokens.back().space) tokens.push_back({"", true});
            tokens.back().text += ch;
            lastIsWord = false;
        } else if (!tokens.empty() && !tokens.back().space && isNonStarter(ch)) {
            tokens.back().text += ch;
        } else if (isCJKChar(ch)) {
            tokens.push_back({ch, false});
            lastIsWord = false;
        } else if (lastIsWord) {
            tokens.back().text += ch;
        } else {
            tokens.push_back({ch, false});
            lastIsWord = true;
        }
    }
    return tokens;
}

// Text made only of blanks gives "", which callers use to test whether a line holds anything
// visible.
std::string trimRight(const std::string& text) {
    size_t end = text.find_last_not_of(" \t");
    return end == std::string::npos ? std::string() : text.substr(0, end + 1);
}

/// Straight-alpha "over": `src` with coverage `alpha` (0..255) onto the pixel at `dst`.
void blendOver(uint8_t* dst, const Color4B& src, uint8_t coverage) {
    float sa = (src.a / 255.f) * (coverage / 255.f);
    // Also keeps outA above zero, so the division in mix() is defined.
    if (sa <= 0.f) return;
    float da = dst[3] / 255.f;
    // On a transparent pixel (da = 0) the colour passes through unfaded and only alpha carries the
    // coverage. White at coverage 128 on opaque black gives 128 per channel with alpha 255.
    float outA = sa + da * (1.f - sa);
    auto mix = [&](uint8_t s, uint8_t d) {
        return static_cast<uint8_t>(std::lround((s * sa + d * da * (1.f - sa)) / outA));
    };
    dst[0] = mix(src.r, dst[0]);
    dst[1] = mix(src.g, dst[1]);
    dst[2] = mix(src.b, dst[2]);
    dst[3] = static_cast<uint8_t>(std::lround(outA * 255.f));
}

/// Every pixel becomes the highest coverage within `radius` of it (a round pen).
std::vector<uint8_t> dilate(const std::vector<uint8_t>& mask, int w, int h, int radius) {
    std::vector<uint8_t> out(mask.size(), 0);
    for (int dy = -radius; dy <= radius; ++dy) {
        for (int dx = -radius; dx <= radius; ++dx) {
            // The extra `radius` in the limit rounds the pen outwards. Radius 1 has limit 2, so
            // the diagonals (1 + 1) count and the pen is a full 3x3 square; radius 2 has limit 6,
            // which takes (2,1) but drops (2,2).
            if (dx * dx + dy * dy > radius * radius + radius) continue;
            // The bounds keep y + dy inside the mask: dy = -1 starts at row 1, dy = 1 stops one
            // row early. The x loop does the same for dx.
            for (int y = std::max(0, -dy); y < std::min(h, h - dy); ++y) {
                const uint8_t* src = &mask[static_cast<size_t>(y + dy) * w];
                uint8_t* dst = &out[static_cast<size_t>(y) * w];
                for (int x = std::max(0, -dx); x < std::min(w, w - dx); ++x) dst[x] = std::max(dst[x], src[x + dx]);
            }
        }
    }
    return out;
}

/// One box-blur pass along rows (`horizontal`) or columns.
void boxBlurPass(std::vector<uint8_t>& mask, int w, int h, int radius, bool horizontal) {
    std::vector<uint8_t> out(mask.size());
    int lines = horizontal ? h : w;
    int len = horizontal ? w : h;
    auto at = [&](int line, int i) -> uint8_t& {
        return horizontal ? mask[static_cast<size_t>(line) * w + i] : mask[static_cast<size_t>(i) * w + line];
    };
    for (int line = 0; line < lines; ++line) {
        int sum = 0;
        for (int i = -radius; i <= radius; ++i)
            if (i >= 0 && i < len) sum += at(line, i);
        for (int i = 0; i < len; ++i) {
            size_t index = horizontal ? static_cast<size_t>(line) * w + i : static_cast<size_t>(i) * w + line;
            out[index] = static_cast<uint8_t>(sum / (2 * radius + 1));
            int leaving = i - radius;
            int entering = i + radius + 1;
            if (leaving >= 0) sum -= at(line, leaving);
            if (entering < len) sum += at(line, entering);
        }
    }
    mask.swap(out);
}

/// Two box passes each way: close enough to a Gaussian for a soft shadow.
void blur(std::vector<uint8_t>& mask, int w, int h, int radius) {
    if (radius <= 0) return;
    // Halved because two passes add up: radius 4 gives passes of 2, which together spread a pixel
    // at most 4 pixels, the margin renderTexture() reserves.
    int passRadius = std::max(1, radius / 2);
    for (int i = 0; i < 2; ++i) {
        boxBlurPass(mask, w, h, passRadius, true);
        boxBlurPass(mask, w, h, passRadius, false);
    }
}

/// Adds the glyph coverage (alpha) of `surface` into `mask` with its top left at (left, top).
void stampSurface(SDL_Surface* surface, std::vector<uint8_t>& mask, int w, int h, int left, int top) {
    SDL_Surface* argb = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
    if (!argb) return;
    SDL_LockSurface(argb);
    for (int y = 0; y < argb->h; ++y) {
        int ty = top + y;
        if (ty < 0 || ty >= h) continue;
        // The pitch counts bytes and may include padding, so rows are stepped through a byte
        // pointer.
        const auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(argb->pixels) + y * argb->pitch);
        for (int x = 0; x < argb->w; ++x) {
            int tx = left + x;
            if (tx < 0 || tx >= w) continue;
            // ARGB8888 is a packed format: alpha is the top byte of the 32-bit value whatever the
            // machine's byte order.
            uint8_t a = static_cast<uint8_t>(row[x] >> 24);
            uint8_t& dst = mask[static_cast<size_t>(ty) * w + tx];
            dst = std::max(dst, a);
        }
    }
    SDL_UnlockSurface(argb);
    SDL_FreeSurface(argb);
}

}  // namespace

// Fills lines greedily, token by token. With one unit per character and a width of 5, "hello big
// world" gives "hello", "big", "world": each joined pair is too wide, and the space at each break
// is trimmed.
std::vector<std::string> wrapParagraph(const std::string& paragraph, float firstLineWidth, float lineWidth,
                                       const TextMeasure& measure, bool firstLineMayBeEmpty) {
    std::vector<std::string> lines;
    std::string line;
    // Holds the first line's width until the first break, then `lineWidth` for the rest.
    float limit = firstLineWidth;
    // Half a point of slack so that a text measured at exactly the width fits.
    auto fits = [&](const std::string& text) { return measure(trimRight(text)) <= limit + 0.5f; };
    auto breakLine = [&] {
        lines.push_back(trimRight(line));
        line.clear();
        limit = lineWidth;
    };

    for (const Token& token : tokenize(paragraph)) {
        if (token.space) {
            // Blanks that open the paragraph are kept as an indent, since no line has been
            // finished yet.
            if (line.empty() && !lines.empty()) continue;  // no spaces at the start of a wrapped line
            line += token.text;
            continue;
        }
        if (fits(line + token.text)) {
            line += token.text;
            continue;
        }
        // A line with nothing visible on it is not broken off, which would leave a blank line,
        // unless the caller allows an empty first line. After the break the token is tried again,
        // because `limit` may have changed.
        if (!trimRight(line).empty() || (lines.empty() && firstLineMayBeEmpty)) {
            breakLine();
            if (fits(token.text)) {
                line = token.text;
                continue;
            }
        }
        // Longer than a whole line: cut between characters.
        for (const std::string& ch : utf8::split(token.text)) {
            // A line without visible text takes the character even if it is too wide, so every
            // line makes progress. At width 3, "abcdefgh" is cut into "abc" and "def", and "gh"
            // stays open for the tokens that follow.
            if (!trimRight(line).empty() && !fits(line + ch)) breakLine();
            line += ch;
        }
    }
    // Added even when empty, so an empty paragraph yields one blank line.
    lines.push_back(line);
    return lines;
}

std::shared_ptr<Label> Label::create() { return std::make_shared<Label>(); }

// Writes the fields directly and lays out once at the end, instead of once for each setter.
std::shared_ptr<Label> Label::createWithTTF(const std::string& text, const std::string& fontFile, float fontSize,
                                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    auto label = std::make_shared<Label>();
    label->m_config.fontFilePath = fontFile;
    label->m_config.fontSize = fontSize;
    label->m_dimensions = dimensions;
    label->m_hAlign = hAlign;
    label->m_vAlign = vAlign;
    label->m_text = text;
    label->updateLayout();
    return label;
}

// `maxLineWidth` only sets where lines wrap; the content size still follows the text.
std::shared_ptr<Label> Label::createWithTTF(const TTFConfig& config, const std::string& text, TextHAlignment hAlign,
                                            float maxLineWidth) {
    auto label = std::make_shared<Label>();
    label->m_config = config;
    label->m_hAlign = hAlign;
    label->m_maxLineWidth = maxLineWidth;
    label->m_text = text;
    label->updateLayout();
    return label;
}

std::shared_ptr<Label> Label::createWithSystemFont(const std::string& text, const std::string& fontName,
                                                   float fontSize, const Size& dimensions, TextHAlignment hAlign,
                                                   TextVAlignment vAlign) {
    auto label = createWithTTF(text, fontName, fontSize, dimensions, hAlign, vAlign);
    // Can be set after the layout because updateLayout() does not read it; the font name travels
    // in the same field as a file path.
    label->m_systemFont = true;
    return label;
}

Label::Label() {
    setAnchorPoint({0.5f, 0.5f});
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    // Gives a label without text valid layout results from the start.
    updateLayout();
}

void Label::setString(const std::string& text) {
    if (text == m_text) return;
    m_text = text;
    updateLayout();
}

size_t Label::getStringLength() const { return utf8::length(m_text); }

// The layout stores one empty line for an empty text, hence the separate case.
int Label::getStringNumLines() const { return m_text.empty() ? 0 : static_cast<int>(m_lines.size()); }

// Replaces the outline size as well, so an earlier enableOutline() lasts only if `config` carries
// the same size; the outline colour stays.
void Label::setTTFConfig(const TTFConfig& config) {
    m_config = config;
    m_systemFont = false;
    updateLayout();
}

// Size and outline are kept; only the font name and the system flag change.
void Label::setSystemFontName(const std::string& name) {
    m_config.fontFilePath = name;
    m_systemFont = true;
    updateLayout();
}

void Label::setSystemFontSize(float size) {
    m_config.fontSize = size;
    updateLayout();
}

// Colour does not move any glyph, so a new texture is enough.
void Label::setTextColor(const Color4B& color) {
    m_textColor = color;
    m_textureDirty = true;
}

// Needs a new layout because the outline widens the block and narrows the width left for wrapping.
void Label::enableOutline(const Color4B& color, int sizePx) {
    m_outlineColor = color;
    m_config.outlineSize = std::max(0, sizePx);
    updateLayout();
}

// The shadow is left out of the content size; it only enlarges the texture, so no layout is
// needed.
void Label::enableShadow(const Color4B& color, const Size& offset, int blurRadius) {
    m_shadowEnabled = true;
    m_shadowColor = color;
    m_shadowOffset = offset;
    m_shadowBlur = std::max(0, blurRadius);
    m_textureDirty = true;
}

// Colours, shadow offset and blur keep their values; only the outline size is lost.
void Label::disableEffect() {
    m_shadowEnabled = false;
    m_config.outlineSize = 0;
    updateLayout();
}

// Zero leaves that axis to follow the text, and negative values are treated as zero.
void Label::setDimensions(float width, float height) {
    m_dimensions = {std::max(0.f, width), std::max(0.f, height)};
    updateLayout();
}

void Label::setMaxLineWidth(float width) {
    m_maxLineWidth = std::max(0.f, width);
    updateLayout();
}

void Label::setHorizontalAlignment(TextHAlignment align) {
    m_hAlign = align;
    updateLayout();
}

void Label::setVerticalAlignment(TextVAlignment align) {
    m_vAlign = align;
    updateLayout();
}

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    m_hAlign = hAlign;
    m_vAlign = vAlign;
    updateLayout();
}

void Label::setLineHeight(float height) {
    m_lineHeight = std::max(0.f, height);
    updateLayout();
}

float Label::getLineHeight() const { return lineHeightFor(m_fontHeight); }

float Label::lineHeightFor(int fontHeight) const {
    return m_lineHeight > 0.f ? m_lineHeight : static_cast<float>(fontHeight);
}

void Label::setLineSpacing(float spacing) {
    m_lineSpacing = spacing;
    updateLayout();
}

void Label::setAdditionalKerning(float space) {
    m_kerning = space;
    updateLayout();
}

void Label::setOverflow(Overflow overflow) {
    m_overflow = overflow;
    updateLayout();
}

// Measures exactly the way renderTexture() draws: the whole string at once without extra kerning,
// otherwise character by character. Change both together, or alignment and block size will no
// longer match the pixels.
int Label::lineAdvance(TTF_Font* font, const std::string& line) const {
    if (!font || line.empty()) return 0;
    if (m_kerning == 0.f) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, line.c_str(), &w, &h);
        return w;
    }
    // With extra kerning each character is placed on its own, so it is measured on its own too.
    float x = 0.f;
    std::vector<std::string> chars = utf8::split(line);
    for (size_t i = 0; i < chars.size(); ++i) {
        int w = 0, h = 0;
        TTF_SizeUTF8(font, chars[i].c_str(), &w, &h);
        // The gap goes between characters and not after the last: three characters 10 wide with
        // kerning 2 make 34.
        x += static_cast<float>(w) + (i + 1 < chars.size() ? m_kerning : 0.f);
    }
    // Strongly negative kerning could push the sum below zero.
    return std::max(0, static_cast<int>(std::lround(x)));
}

// Uses the font and size of the last layout, so a shrunken label measures at its shrunken size.
// The outline counts on both sides, even for an empty text.
float Label::measureText(const std::string& text) {
    TTF_Font* font = FontCache::getInstance()->getFont(m_fontPath, m_renderSize);
    return static_cast<float>(lineAdvance(font, text) + 2 * m_config.outlineSize);
}

// Wraps and measures at the configured size, repeats with smaller sizes if shrinking is on, then
// sets the content size and places the block in it.
void Label::updateLayout() {
    m_textureDirty = true;
    auto* fonts = FontCache::getInstance();
    // The choice depends on the text too, so a new string can bring a different font.
    m_fontPath = fonts->resolveFontPathForText(m_config.fontFilePath, m_text);
    const int outline = m_config.outlineSize;
    // A fixed width takes precedence over the maximum line width.
    const float wrapWidth = m_dimensions.width > 0.f ? m_dimensions.width : m_maxLineWidth;
    const bool boxed = m_dimensions.width > 0.f && m_dimensions.height > 0.f;

    int size = std::max(1, static_cast<int>(std::lround(m_config.fontSize)));
    float blockW = 0.f, blockH = 0.f;
    for (;;) {
        TTF_Font* font = fonts->getFont(m_fontPath, size);
        // The fallback replaces m_fontPath, so later rounds and rendering use the same file. If
        // that font is missing as well, widths and font height become 0.
        if (!font && m_fontPath != FontCache::LATIN_FONT) {
            m_fontPath = FontCache::LATIN_FONT;
            font = fonts->getFont(m_fontPath, size);
        }
        m_renderSize = size;
        m_fontHeight = font ? TTF_FontHeight(font) : 0;
        m_lines.clear();
        m_lineWidths.clear();

        auto measure = [&](const std::string& text) { return static_cast<float>(lineAdvance(font, text)); };
        size_t start = 0;
        // `<=` lets the text after a final line feed count as a line: "a\n" gives "a" and "". An
        // empty text runs the loop once.
        while (start <= m_text.size()) {
            size_t end = m_text.find('\n', start);
            if (end == std::string::npos) end = m_text.size();
            std::string paragraph = m_text.substr(start, end - start);
            // Drops the carriage return of a CRLF line ending.
            if (!paragraph.empty() && paragraph.back() == '\r') paragraph.pop_back();
            if (wrapWidth > 0.f) {
                // The outline takes its share on both sides of the line; the lower bound keeps the
                // wrapping width positive when the outline uses it all up.
                float inner = std::max(1.f, wrapWidth - 2.f * outline);
                for (auto& line : wrapParagraph(paragraph, inner, inner, measure)) m_lines.push_back(std::move(line));
            } else {
                m_lines.push_back(paragraph);
            }
            start = end + 1;
        }

        int widest = 0;
        for (const auto& line : m_lines) {
            m_lineWidths.push_back(lineAdvance(font, line));
            widest = std::max(widest, m_lineWidths.back());
        }
        const float lineH = lineHeightFor(m_fontHeight);
        const float n = static_cast<float>(m_lines.size());
        blockW = m_text.empty() ? 0.f : static_cast<float>(widest + 2 * outline);
        // Spacing counts only between lines: 3 lines of 20 with spacing 4 and outline 2 give 60 +
        // 8 + 4 = 72. Negative spacing cannot take the text part below zero.
        blockH = m_text.empty() ? 0.f : std::max(0.f, n * lineH + (n - 1.f) * m_lineSpacing) + 2.f * outline;

        bool tooBig = blockW > m_dimensions.width + 0.5f || blockH > m_dimensions.height + 0.5f;
        // Each smaller size wraps the text afresh, since line breaks change with the font. Both
        // dimensions must be fixed: a free one is 0 and would count as too small at any size. The
        // loop ends at size 1 even if the text still does not fit.
        if (m_overflow == Overflow::SHRINK && boxed && tooBig && size > 1 && !m_text.empty()) {
            --size;
            continue;
        }
        break;
    }

    Size content(m_dimensions.width > 0.f ? m_dimensions.width : blockW,
                 m_dimensions.height > 0.f ? m_dimensions.height : blockH);
    setContentSize(content);

    float x = 0.f;
    if (m_hAlign == TextHAlignment::CENTER) x = std::round((content.width - blockW) / 2.f);
    if (m_hAlign == TextHAlignment::RIGHT) x = content.width - blockW;
    // `top` is the block's upper edge, with y up. For content 100 high and a block of 40, TOP
    // spans 60 to 100, CENTER 30 to 70 and BOTTOM 0 to 40. A block of 140 aligned to TOP starts at
    // -40, running out below.
    float top = content.height;
    if (m_vAlign == TextVAlignment::CENTER) top = std::round((content.height + blockH) / 2.f);
    if (m_vAlign == TextVAlignment::BOTTOM) top = blockH;
    m_blockRect = Rect(x, top - blockH, blockW, blockH);
}

const std::shared_ptr<Texture2D>& Label::getTextTexture() {
    if (m_textureDirty) renderTexture();
    return m_texture;
}

// Renders first because the rect is worked out together with the pixels.
Rect Label::getTextTextureRect() {
    if (m_textureDirty) renderTexture();
    return m_textureRect;
}

void Label::renderTexture() {
    // Cleared before the font check, so a label without a font is not tried again on each draw,
    // only after the next change.
    m_textureDirty = false;
    TTF_Font* font = FontCache::getInstance()->getFont(m_fontPath, m_renderSize);
    if (m_text.empty() || !font) {
        m_texture.reset();
        m_textureRect = Rect(Vec2(), getContentSize());
        return;
    }

    // The texture covers the content rect, the text (which may run out of fixed dimensions)
    // and the shadow, on whole pixels.
    const Size& content = getContentSize();
    Rect area = Rect(0, 0, content.width, content.height).unionWithRect(m_blockRect);
    // For a block of 100x20 at the origin, offset (2, -2) and blur 4, the shadow spans x -2 to 106
    // and y -6 to 22, so the texture becomes 108x28.
    if (m_shadowEnabled) {
        Rect shadow(m_blockRect.origin.x + m_shadowOffset.width - m_shadowBlur,
                    m_blockRect.origin.y + m_shadowOffset.height - m_shadowBlur,
                    m_blockRect.size.width + 2.f * m_shadowBlur, m_blockRect.size.height + 2.f * m_shadowBlur);
        area = area.unionWithRect(shadow);
    }
    // Rounded outwards so that no partly covered pixel is cut off.
    const float minX = std::floor(area.getMinX()), maxX = std::ceil(area.getMaxX());
    const float minY = std::floor(area.getMinY()), maxY = std::ceil(area.getMaxY());
    // At least one pixel each way, so the buffers are never empty.
    const int w = std::max(1, static_cast<int>(maxX - minX));
    const int h = std::max(1, static_cast<int>(maxY - minY));
    m_textureRect = Rect(minX, minY, static_cast<float>(w), static_cast<float>(h));

    // Glyph coverage of every line, placed as the layout says.
    std::vector<uint8_t> fill(static_cast<size_t>(w) * h, 0);
    const int outline = m_config.outlineSize;
    const float lineH = getLineHeight();
    // Equals the widest line. Lines are aligned against it here, while m_blockRect already holds
    // the position of the whole block within the content.
    const float innerW = m_blockRect.size.width - 2.f * outline;
    const SDL_Color white{255, 255, 255, 255};
    for (size_t i = 0; i < m_lines.size(); ++i) {
        // Draws nothing but keeps its place, since the height of a line is derived from `i`.
        if (m_lines[i].empty()) continue;
        float lineX = m_blockRect.origin.x + outline;
        if (m_hAlign == TextHAlignment::CENTER) lineX += std::round((innerW - m_lineWidths[i]) / 2.f);
        if (m_hAlign == TextHAlignment::RIGHT) lineX += innerW - m_lineWidths[i];
        // Glyphs sit in the middle of their line box when the line height is not the font's.
        float lineTop = m_blockRect.getMaxY() - outline - static_cast<float>(i) * (lineH + m_lineSpacing) -
                        std::round((lineH - static_cast<float>(m_fontHeight)) / 2.f);
        int left = static_cast<int>(std::lround(lineX - minX));
        // Turns y up into rows down: with maxY 22, a line whose top is at 20 starts at row 2.
        int top = static_cast<int>(std::lround(maxY - lineTop));
        if (m_kerning == 0.f) {
            // SDL_ttf hands over a new surface that must be freed here; a null result leaves the
            // line undrawn.
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, m_lines[i].c_str(), white)) {
                stampSurface(s, fill, w, h, left, top);
                SDL_FreeSurface(s);
            }
            continue;
        }
        // Stays fractional and is rounded only when stamping, so kerning such as 0.5 adds up
        // instead of being lost at each character.
        float x = static_cast<float>(left);
        for (const std::string& ch : utf8::split(m_lines[i])) {
            int cw = 0, chh = 0;
            TTF_SizeUTF8(font, ch.c_str(), &cw, &chh);
            if (SDL_Surface* s = TTF_RenderUTF8_Blended(font, ch.c_str(), white)) {
                stampSurface(s, fill, w, h, static_cast<int>(std::lround(x)), top);
                SDL_FreeSurface(s);
            }
            // Advances even if the character gave no surface, in step with lineAdvance().
            x += static_cast<float>(cw) + m_kerning;
        }
    }

    // The dilated shape includes the glyphs themselves, so a translucent text colour lets the
    // outline colour show through.
    std::vector<uint8_t> shape = outline > 0 ? dilate(fill, w, h, outline) : fill;
    std::vector<uint8_t> pixels(static_cast<size_t>(w) * h * 4, 0);
    if (m_shadowEnabled) {
        std::vector<uint8_t> shadow(shape.size(), 0);
        const int dx = static_cast<int>(std::lround(m_shadowOffset.width));
        // An offset height of -2 means downwards, which becomes +2 rows.
        const int dy = -static_cast<int>(std::lround(m_shadowOffset.height));  // rows grow downwards
        for (int y = 0; y < h; ++y) {
            // Looks up the source pixel for each target; where it lies outside the buffer the
            // shadow stays empty.
            int sy = y - dy;
            if (sy < 0 || sy >= h) continue;
            for (int x = 0; x < w; ++x) {
                int sx = x - dx;
                if (sx >= 0 && sx < w) shadow[static_cast<size_t>(y) * w + x] = shape[static_cast<size_t>(sy) * w + sx];
            }
        }
        blur(shadow, w, h, m_shadowBlur);
        for (size_t i = 0; i < shadow.size(); ++i) blendOver(&pixels[i * 4], m_shadowColor, shadow[i]);
    }
    if (outline > 0)
        for (size_t i = 0; i < shape.size(); ++i) blendOver(&pixels[i * 4], m_outlineColor, shape[i]);
    // Painted last: shadow, outline and text are layered in this order, each over the previous
    // one.
    for (size_t i = 0; i < fill.size(); ++i) blendOver(&pixels[i * 4], m_textColor, fill[i]);

    // An existing texture object is refilled, so whoever shares the pointer sees the new pixels.
    // `pixels` is moved from in either case.
    if (m_texture)
        m_texture->setPixels(w, h, std::move(pixels));
    else
        m_texture = Texture2D::create(w, h, std::move(pixels), "label:" + utf8::substr(m_text, 0, 16));
}

void Label::draw(Renderer& renderer, const AffineTransform& transform) {
    // Has to come before m_textureRect is read, because it may render and change that rect.
    const auto& texture = getTextTexture();
    if (!texture) return;
    const Rect& r = m_textureRect;
    Color4B c(getDisplayedColor(), getDisplayedOpacity());
    // Texture v runs from 1 at the lower edge to 0 at the upper one, since the first pixel row is
    // the top of the text.
    Vertex corners[4] = {{transform.apply({r.getMinX(), r.getMinY()}), {0, 1}, c},
                         {transform.apply({r.getMaxX(), r.getMinY()}), {1, 1}, c},
                         {transform.apply({r.getMinX(), r.getMaxY()}), {0, 0}, c},
                         {transform.apply({r.getMaxX(), r.getMaxY()}), {1, 0}, c}};
    renderer.drawQuad(texture.get(), corners, BlendFunc::NORMAL);
}

}  // namespace engine
