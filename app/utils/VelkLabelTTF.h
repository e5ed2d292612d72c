// The game's label: a TTF label that keeps a per-text-key font-size delta and
// position offset from the label offset table (app/language/Language.h).
//
// Positions given to it are the points the screen asks for; the label stands
// at that point plus the offset in force, and reading the position back gives
// the shifted point. setString() takes the offset row of the key of the latest
// text lookup, then looks up "CommonEmptyString" so that the next label made
// from a fixed text is not shifted by this key's row.
//
// Made by utils::createLabel.
#pragma once

#include <memory>
#include <optional>
#include <string>

#include "engine/ui/Label.h"

namespace app {

class VelkLabelTTF : public engine::Label {
public:
    /// The fourth argument is accepted and not used.
    static std::shared_ptr<VelkLabelTTF> create(const std::string& text, const std::string& fontFile, float fontSize,
                                                const engine::Size& unused = {0, 0});

    void setPosition(const engine::Vec2& position) override;
    void setPosition(float x, float y) { setPosition(engine::Vec2(x, y)); }
    void setPositionX(float x) override;
    void setPositionY(float y) override;
    /// The base label takes the text, then the size and offset of the current key's row.
    void setString(const std::string& text) override;
    /// Sets the offset (and the requested font size when given); the next position call applies it.
    void setOffsetPos(float dx, float dy, std::optional<float> size = std::nullopt);

    [[nodiscard]] float getOriginSize() const { return m_originSize; }
    [[nodiscard]] float getOffsetX() const { return m_offsetX; }
    [[nodiscard]] float getOffsetY() const { return m_offsetY; }
    [[nodiscard]] float getOriginX() const { return m_originX; }
    [[nodiscard]] float getOriginY() const { return m_originY; }

private:
    float m_originSize = 0.f;  // the font size the caller asked for, before any delta
    float m_offsetX = 0.f;     // the offset in force
    float m_offsetY = 0.f;
    float m_originX = 0.f;     // the position the caller asked for
    float m_originY = 0.f;
};

}  // namespace app
