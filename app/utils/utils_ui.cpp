// Labels, the language choice, the back key, the screen shape and node effects of app::utils.
#include <cmath>

#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/ui/RichText.h"
#include "engine/nodes/Scene.h"
#include "engine/Utf8.h"
#include "velk/AppGameConfig.h"
#include "velk/VelkDevice.h"

namespace app::utils {

namespace {

// Hands out a reference into the current game's state, so LanguageInit, setLanguage and getLanFont
// change the language by assigning through it.
std::string& currentCode() { return Game::current().language().code; }

bool hasOwnFont(const std::string& code) { return code == "en" || code == "zh"; }

// Simplified Chinese devices report "zh" or a simplified region or script; every other
// device that ends up in Chinese (traditional regions, or any language without a font of
// its own) gets the traditional table.
bool isSimplifiedChineseDevice() {
    // Asks the device rather than currentCode(), because getLanFont turns every code without its
    // own font into "zh" and the region is lost there. "zh-Hans-CN" matches by prefix; "zh-TW" and
    // "fr" don't.
    const std::string code = velk::VelkDevice::getCurrentLanguage();
    if (code == "zh") return true;
    for (const char* prefix : {"zh-Hans", "zh_Hans", "zh-CN", "zh_CN", "zh-SG", "zh_SG"})
        if (code.rfind(prefix, 0) == 0) return true;
    return false;
}

}  // namespace

LabelParams labelParams(std::string text, std::optional<float> size, std::optional<engine::Color4B> color,
                        engine::Vec2 position, std::shared_ptr<engine::Node> parent) {
    LabelParams params;
    params.text = std::move(text);
    params.size = size;
    params.color = color;
    params.x = position.x;
    params.y = position.y;
    params.self = std::move(parent);
    return params;
}

std::shared_ptr<VelkLabelTTF> createLabel(const LabelParams& params) {
    const std::string text = params.text.empty() ? Language::getLocalString("CommonEmptyString") : params.text;
    const float requestedSize = params.size.value_or(20.f);
    const auto row = Language::currentPosOffset();
    // The language's offset row adjusts the drawn size, while setOffsetPos below gets the size as
    // requested.
    const float size = requestedSize + (row ? row->size : 0.f);
    std::string font = params.font;
    const auto& forced = Game::current().language().forcedTtfLanguage;
    // A font named by the caller wins. Otherwise isAllLan, or a forced flag set to false, picks
    // the Chinese font; an unset or true flag leaves the choice to getLanFont.
    if (font.empty()) font = params.isAllLan || (forced && !*forced) ? CHINESE_FONT : getLanFont();

    auto label = VelkLabelTTF::create(text, font, size);
    // Read after the font choice, since getLanFont may just have changed the code to "zh". A
    // lineHeight in the params is applied later and replaces this 35.
    if (currentCode() == "zh" && engine::utf8::length(text) > 15) label->setLineHeight(35);
    const engine::Vec2 offset = row ? row->pos : engine::Vec2();
    label->setOffsetPos(offset.x, offset.y, requestedSize);
    label->setPosition(params.x, params.y);

    if (params.self) {
        // Only a positive z is passed on; zero and negative values add the label without one.
        if (params.z > 0)
            params.self->addChild(label, params.z);
        else
            params.self->addChild(label);
    }
    if (params.color) label->setTextColor(*params.color);
    // align_y has an effect only together with align.
    if (params.align) {
        if (params.align_y)
            label->setAlignment(*params.align, *params.align_y);
        else
            label->setAlignment(*params.align);
    }
    if (params.shadow_color) label->enableShadow(*params.shadow_color, params.shadow_size, params.shadow_radius);
    if (params.anchor) label->setAnchorPoint(*params.anchor);
    if (params.outline_color) label->enableOutline(*params.outline_color, params.outline_size);
    if (params.additionalKerning) label->setAdditionalKerning(*params.additionalKerning);
    if (params.maxLineWidth) label->setMaxLineWidth(*params.maxLineWidth);
    if (params.lineHeight) label->setLineHeight(*params.lineHeight);
    return label;
}

// The flag stays set for labels created later. Passing true gives createLabel the same font choice
// as never calling this.
void forceM_isUseTTFLanguage(bool useLanguageFont) { Game::current().language().forcedTtfLanguage = useLanguageFont; }

std::shared_ptr<engine::RichText> createLabelRich(const RichLabelParams& params) {
    auto rich = engine::RichText::createWithXML(params.text);
    if (!rich) return nullptr;
    rich->ignoreContentAdaptWithSize(false);
    if (params.pNode) params.pNode->addChild(rich);
    // Either coordinate may be given alone; the other then keeps the value the node was created
    // with.
    if (params.x && params.y)
        rich->setPosition(*params.x, *params.y);
    else if (params.x)
        rich->setPositionX(*params.x);
    else if (params.y)
        rich->setPositionY(*params.y);
    if (params.contenSize) rich->setContentSize(*params.contenSize);
    if (params.verticalSpace) rich->setVerticalSpace(*params.verticalSpace);
    return rich;
}

void LanguageInit() {
    currentCode() = velk::AppGameConfig::GetIsOpenLocalLanguage() ? velk::VelkDevice::getCurrentLanguage() : "en";
    // Called for its side effect, not its result: it rewrites an unsupported code to "zh" before
    // loadLanguage compares it. A device reporting "fr" thus gets the traditional Chinese table;
    // without this step no table would be loaded.
    getLanFont();
    loadLanguage();
}

void loadLanguage() {
    const std::string code = currentCode();
    if (code == "zh") {
        Language::loadStringTable(isSimplifiedChineseDevice() ? Language::STRINGS_ZH : Language::STRINGS_ZH_T);
        Language::loadPosOffsetTable(Language::OFFSETS_ZH);
    } else if (code == "en") {
        Language::loadStringTable(Language::STRINGS_EN);
        Language::loadPosOffsetTable(Language::OFFSETS_EN);
    } else {
        // Nothing is loaded in this case, so tables from an earlier call are left as they are.
        engine::logError("loadLanguage: no string table for language '", code, "'");
    }
}

std::string getLanguage() { return currentCode(); }

// Stores the code only; the strings and offsets change when loadLanguage runs next.
void setLanguage(const std::string& code) { currentCode() = code; }

std::string getLanFont(bool isAllLan) {
    std::string& code = currentCode();
    // The code is normalised even when isAllLan already settles the font, so any call can change
    // what getLanguage returns.
    if (!hasOwnFont(code)) code = "zh";
    if (isAllLan) return CHINESE_FONT;
    return code == "en" ? LATIN_FONT : CHINESE_FONT;
}

void registerKeyBack(const std::shared_ptr<engine::Scene>& scene) {
    if (velk::VelkDevice::getPlatform() != "android" || !scene) return;
    // The layer's name marks a scene as done, so calling this again adds no second listener that
    // would handle one press twice.
    if (scene->getChildByName("keybackLayer")) return;
    auto layer = engine::Layer::create();
    scene->addChild(layer, -1, "keybackLayer");
    auto listener = engine::EventListenerKeyboard::create();
    // The phone reports the back key on release.
    listener->onKeyReleased = [](engine::KeyCode key, engine::Event*) {
        if (key != engine::KeyCode::Back) return;
        if (UserData::getInstance().isStopBack()) return;
        // The scene running now, which need not be the one that registered this layer.
        if (auto screen = Game::current().runningScreen()) screen->onKeyback();
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  layer.get());
}

bool isFullScreen() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The limit is about 0.525. A 1334 x 750 view gives 0.562 and is not full screen; 1624 x 750
    // gives 0.462 and is.
    return size.height / size.width < 700.f / 1334.f;
}

void shake(const std::shared_ptr<engine::Node>& node) {
    if (!node) return;
    using namespace engine;
    // One wiggle takes 0.1 s, so its five repeats last half a second.
    auto wiggle = Sequence::create(RotateTo::create(0.025f, 15.f), RotateTo::create(0.025f, 0.f),
                                   RotateTo::create(0.025f, -15.f), RotateTo::create(0.025f, 0.f));
    // A full cycle takes about 5.56 s, five of them at rest, and repeats until the action is
    // stopped. Scale and rotation are absolute targets: a node with another scale or angle ends up
    // at 1 and 0.
    node->runAction(RepeatForever::create(Sequence::create(ScaleTo::create(0.03f, 1.25f), Repeat::create(wiggle, 5),
                                                           ScaleTo::create(0.03f, 1.f), DelayTime::create(5.f))));
}

engine::Action* scheduleSelf(const std::shared_ptr<engine::Node>& node, std::function<void()> fn, float intervalSec) {
    if (!node) {
        engine::logWarning("without target");
        return nullptr;
    }
    using namespace engine;
    // The call comes before the delay, so fn first runs when the action starts, not one interval
    // later. The returned action lets the caller stop the repetition.
    return node->runAction(RepeatForever::create(
        Sequence::create(CallFunc::create(std::move(fn)), DelayTime::create(intervalSec))));
}

std::shared_ptr<engine::EventListenerTouchOneByOne> registerTouchFunc(const std::shared_ptr<engine::Node>& node,
                                                                     TouchFunc fn, bool swallow, bool claim) {
    if (!node) return nullptr;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->onTouchBegan = [fn = std::move(fn), claim](engine::Touch* touch, engine::Event* event) {
        // fn runs at the start of a touch only, and its outcome doesn't decide the claim: claim is
        // returned even when fn is empty.
        if (fn) fn(touch, event);
        return claim;
    };
    listener->setSwallowTouches(swallow);
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  node.get());
    return listener;
}

std::string specialAn(const std::string& finishedAnimation, const std::string& next) {
    // A laugh winds down in steps before the requested animation plays. With next "idle",
    // "laugh_1" leads to "smilestop_animation", that one to "stop_animation", and only then does
    // "idle" come through.
    if (finishedAnimation.rfind("laugh", 0) == 0) return "smilestop_animation";
    // With next empty or again "smilestop_animation", the stop step is skipped and next is
    // returned unchanged.
    if (finishedAnimation == "smilestop_animation" && !next.empty() && next != finishedAnimation) return "stop_animation";
    return next;
}

}  // namespace app::utils
