/*
 * Draws the score bar and animates it towards the latest score. setScore sets a target and a rate,
 * the scheduled tick moves the shown score along, and show redraws fill, label and stars from that
 * one value. fillFor and starsFor are pure functions, so other code can work out stars without a
 * bar. The star callback runs from show, at the moment the animated fill reaches a star, not when
 * the score is set.
 */
#include "app/battlescene/ProgressBar.h"

#include <algorithm>
#include <cmath>
#include <string>

#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"

namespace app::battlescene {

namespace {

constexpr const char* COUNT_KEY = "countUp";

// Puts the score, rounded down, in place of the text's first "%d"; a text without one gets the
// number appended.
std::string scoreText(double score) {
    std::string text = Language::getLocalString(ProgressBar::LABEL_KEY);
    const std::string number = std::to_string(static_cast<long long>(std::floor(score)));
    if (const auto at = text.find("%d"); at != std::string::npos) return text.replace(at, 2, number);
    return text + number;
}

}  // namespace

std::shared_ptr<ProgressBar> ProgressBar::create(int kind, const Thresholds& thresholds, StarCallback onStar) {
    auto bar = std::make_shared<ProgressBar>();
    bar->m_thresholds = thresholds;
    bar->m_onStar = std::move(onStar);
    bar->build(kind >= 1 && kind <= 3 ? kind : 1);
    return bar;
}

// With thresholds 1000, 2000 and 3000, a score of 1500 is halfway from the first star to the
// second: 0.16 + 0.5 * 0.34 = 0.33. The bar is full at about 3615, which is 3000 / 0.83.
float ProgressBar::fillFor(double score, const Thresholds& t) {
    const auto [one, two, three] = STAR_PLACES;
    if (score <= 0) return 0.f;
    // Thresholds that do not rise would make a span of zero or negative length, and between would
    // divide by it. The check on t[2] keeps all-zero thresholds from showing a full bar.
    if (!(t[0] > 0 && t[1] > t[0] && t[2] > t[1])) return score >= t[2] && t[2] > 0 ? 1.f : 0.f;
    auto between = [](double s, double from, double to, float placeFrom, float placeTo) {
        return placeFrom + static_cast<float>((s - from) / (to - from)) * (placeTo - placeFrom);
    };
    if (score < t[0]) return between(score, 0, t[0], 0.f, one);
    // A score equal to a threshold falls into the upper span, where the fraction is 0, so the fill
    // is exactly the star's place and starsFor lights it.
    if (score < t[1]) return between(score, t[0], t[1], one, two);
    if (score < t[2]) return between(score, t[1], t[2], two, three);
    return std::min(1.f, static_cast<float>(score / (t[2] / three)));
}

int ProgressBar::starsFor(float fill) {
    int lit = 0;
    for (float place : STAR_PLACES)
        if (fill >= place) ++lit;
    return lit;
}

void ProgressBar::build(int kind) {
    const std::string k = std::to_string(kind);
    auto groove = engine::Sprite::create("#scoreBar_groove_" + k + ".png");
    groove->setName("groove");
    addChild(groove);
    const engine::Size size = groove->getContentSize();
    setContentSize(size);
    groove->setPosition(size.width / 2.f, size.height / 2.f);

    m_bar = engine::ProgressTimer::create(engine::Sprite::create("#scoreBar_fill_" + k + ".png"));
    m_bar->setName("fill");
    m_bar->setType(engine::ProgressTimer::Type::Bar);
    // The midpoint at the left edge and a change rate along x alone make the fill grow from left
    // to right.
    m_bar->setMidpoint({0.f, 0.5f});
    m_bar->setBarChangeRate({1.f, 0.f});
    m_bar->setPercentage(0.f);
    m_bar->setPosition(size.width / 2.f, size.height / 2.f);
    addChild(m_bar, 1);

    for (size_t i = 0; i < STAR_PLACES.size(); ++i) {
        auto star = engine::Sprite::create("#scoreBar_star.png");
        star->setName("star" + std::to_string(i + 1));
        star->setPosition(size.width * STAR_PLACES[i], size.height / 2.f);
        addChild(star, 2);
        auto lit = engine::Sprite::create("#scoreBar_star_lit.png");
        lit->setName("lit");
        lit->setPosition(star->getContentSize().width / 2.f, star->getContentSize().height / 2.f);
        lit->setVisible(false);
        star->addChild(lit);
        m_starSprites[i] = star;
    }

    utils::LabelParams label;
    label.text = scoreText(0);
    label.size = 22.f;
    label.x = size.width / 2.f;
    label.y = -14.f;
    // Needs a shared_ptr to own the bar already, so build runs from create and not from the
    // constructor.
    label.self = getSharedPtr();
    label.z = 3;
    m_label = utils::createLabel(label);
    m_label->setName("score");
}

void ProgressBar::setScore(double score) {
    m_target = score;
    // A full bar and a score that does not rise skip the count-up; the timer is removed, or its
    // next tick would go on from the old rate.
    if (fill() >= 1.f || score <= m_shown) {
        unschedule(COUNT_KEY);
        show(score);
        return;
    }
    // From 1000 shown to 3000 the rate is 4000 points a second. A score that arrives during a
    // count-up starts from what is shown now, and the running timer picks up the new rate and
    // target.
    m_rate = (score - m_shown) / COUNT_UP_SEC;
    if (!isScheduled(COUNT_KEY)) {
        schedule([this](float dt) { tick(dt); }, 0.f, COUNT_KEY);
    }
}

void ProgressBar::tick(float dt) {
    // The min keeps a long frame from overshooting the target.
    const double next = std::min(m_target, m_shown + m_rate * dt);
    show(fillFor(next, m_thresholds) >= 1.f ? m_target : next);
    if (m_shown >= m_target) unschedule(COUNT_KEY);
}

void ProgressBar::show(double score) {
    m_shown = score;
    const float f = fill();
    m_bar->setPercentage(f * 100.f);
    m_label->setString(scoreText(score));
    const int lit = starsFor(f);
    for (int i = 0; i < 3; ++i) m_starSprites[i]->getChildByName("lit")->setVisible(i < lit);
    // m_stars holds the highest count so far, so a lower score can darken stars without lowering
    // it or calling back. A jump from 0 to 2 stars calls back once, with 2.
    if (lit > m_stars) {
        m_stars = lit;
        if (m_onStar) m_onStar(lit);
    }
}

}  // namespace app::battlescene
