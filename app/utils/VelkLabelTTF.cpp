/*
 * Stores the point and font size asked for apart from the offset row in force, and hands the base
 * label the sum of the two. Because setString works from the stored requests, repeated calls do
 * not pile up shifts. create leaves the requested size at 0, so setOffsetPos has to supply it
 * before the first setString.
 */
#include "app/utils/VelkLabelTTF.h"

#include "app/language/Language.h"

namespace app {

std::shared_ptr<VelkLabelTTF> VelkLabelTTF::create(const std::string& text, const std::string& fontFile,
                                                   float fontSize, const engine::Size& /*unused*/) {
    auto label = std::make_shared<VelkLabelTTF>();
    engine::TTFConfig config;
    config.fontFilePath = fontFile;
    config.fontSize = fontSize;
    label->setTTFConfig(config);
    label->Label::setString(text);  // creation takes no offset row; the factory applies it
    return label;
}

void VelkLabelTTF::setPosition(const engine::Vec2& position) {
    m_originX = position.x;
    m_originY = position.y;
    Label::setPosition(engine::Vec2(position.x + m_offsetX, position.y + m_offsetY));
}

void VelkLabelTTF::setPositionX(float x) {
    m_originX = x;
    // getPositionY() already includes the shift, so adding m_offsetY again would count it twice.
    Label::setPosition(engine::Vec2(x + m_offsetX, getPositionY()));
}

void VelkLabelTTF::setPositionY(float y) {
    m_originY = y;
    Label::setPosition(engine::Vec2(getPositionX(), y + m_offsetY));
}

void VelkLabelTTF::setOffsetPos(float dx, float dy, std::optional<float> size) {
    m_offsetX = dx;
    m_offsetY = dy;
    if (size) m_originSize = *size;
}

void VelkLabelTTF::setString(const std::string& text) {
    Label::setString(text);
    float delta = 0.f;
    // Without a row the font goes back to the requested size. With size 20 at x 100, a row of size
    // -2 and x 3 gives font size 18 at x 103.
    if (auto row = Language::currentPosOffset()) {
        delta = row->size;
        m_offsetX = row->pos.x;
        m_offsetY = row->pos.y;
    }
    engine::TTFConfig config = getTTFConfig();
    config.fontSize = m_originSize + delta;
    setTTFConfig(config);
    Label::setPosition(engine::Vec2(m_originX + m_offsetX, m_originY + m_offsetY));
    // Neutralise the current key, so a later label from a fixed text takes no row of this one.
    (void)Language::getLocalString("CommonEmptyString");
}

}  // namespace app
