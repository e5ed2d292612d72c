/*
 * Shows one level target as a picture, a count and a tick. create stores the id, count and board
 * kind before build, which reads them to choose the picture and the first label text. After that
 * setTarget drives everything: it filters the report, pulses the picture, then turns the value
 * into a number or the tick.
 */
#include "app/battlescene/TargetIcon.h"

#include <algorithm>
#include <cmath>

#include "app/config/PropResUtils.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "velk/SoundPlayer.h"

namespace app {

namespace {

constexpr double MAX_SHOWN = 1e15;  // what a count label can hold, and an int64 safely

}  // namespace

std::shared_ptr<TargetIcon> TargetIcon::create(int id, int64_t count, bool dig) {
    auto icon = std::make_shared<TargetIcon>();
    icon->m_id = id;
    icon->m_n = count;
    icon->m_dig = dig;
    icon->build();
    return icon;
}

void TargetIcon::build() {
    setName("block" + std::to_string(m_id));
    m_picture = engine::Sprite::create(PropResUtils::getSpriteNameById(m_id).value_or(PropResUtils::FALLBACK_SPRITE));
    m_picture->setScale(PICTURE_SCALE);
    addChild(m_picture);
    // The picture is scaled, not the icon, so the icon's size is the scaled one and its children
    // are placed in those units.
    const engine::Size size = m_picture->getContentSize();
    setContentSize({size.width * PICTURE_SCALE, size.height * PICTURE_SCALE});
    setAnchorPoint({0.5f, 0.5f});
    m_picture->setPosition(getContentSize().width / 2, getContentSize().height / 2);

    m_tick = engine::Sprite::create(TICK_IMAGE);
    m_tick->setPosition(getContentSize().width * 0.8f, getContentSize().height * 0.2f);
    m_tick->setVisible(false);
    addChild(m_tick, 2);

    utils::LabelParams label;
    label.text = m_dig ? "0" : std::to_string(m_n);
    label.size = 26.f;
    label.x = getContentSize().width * 0.8f;
    label.y = getContentSize().height * 0.15f;
    label.self = shared_from_this();
    label.z = 1;
    label.color = engine::Color4B{255, 255, 255, 255};
    label.outline_color = engine::Color4B{90, 60, 30, 255};
    label.outline_size = 2;
    m_progress = utils::createLabel(label);
}

void TargetIcon::setTarget(const TargetReport& report) {
    // A value that is not finite counts as 0, since NaN would differ from m_shown on every report.
    const double value = std::isfinite(report.value) ? report.value : 0;
    // m_shown starts at 0, so a first report of 0 leaves the label as build made it.
    if (value == m_shown) return;
    // With a count of 10, reports of 10 and then 12 both go through; after 12 none does.
    if (!m_dig && m_shown > static_cast<double>(m_n)) return;

    // A report during a pulse restarts it from the resting scale, so two pulses never pull on the
    // scale together.
    m_picture->stopActionByTag(PULSE_TAG);
    m_picture->setScale(PICTURE_SCALE);
    auto pulse = engine::Sequence::create(engine::ScaleTo::create(PULSE_HALF_SEC, PICTURE_SCALE * PULSE_SCALE),
                                          engine::ScaleTo::create(PULSE_HALF_SEC, PICTURE_SCALE));
    pulse->setTag(PULSE_TAG);
    m_picture->runAction(pulse);
    m_shown = value;

    int64_t shown = 0;
    bool complete = false;
    if (m_dig) {
        shown = value > 0 ? static_cast<int64_t>(std::min(value, MAX_SHOWN)) : 0;
        complete = report.isComplete > 0 && shown == 0;
    } else {
        const double left = static_cast<double>(m_n) - value;
        // A count of 20 with 7 collected shows 13. The limit is applied before the cast, because
        // converting a double beyond int64's range is undefined.
        shown = left > 0 ? static_cast<int64_t>(std::min(left, MAX_SHOWN)) : 0;
        complete = shown == 0;
    }
    m_progress->setString(std::to_string(shown));
    // Nothing here hides the tick again, so a completed target stays ticked.
    if (!complete) return;
    m_tick->setVisible(true);
    m_progress->setVisible(false);
    velk::SoundPlayer::getInstance()->playEffect(COMPLETE_SOUND);
}

}  // namespace app
