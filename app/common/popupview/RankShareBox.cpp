/*
 * Lays out a panel that sets the player beside one of the friends overtaken. create makes the base
 * panel first; build then reads the parameter list by position and sets the two flags that decide
 * the texts and the layout. Both layouts add their parts to `bg`, where (w / 2, h / 2) is the
 * centre, and stack them by z value. Closing runs the opener's callback before the base close.
 */
#include "app/common/popupview/RankShareBox.h"

#include "app/common/popupview/BoxParts.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/data/FriendsData.h"
#include "app/data/UserData.h"
#include "app/language/Language.h"
#include "app/utils/VelkLabelTTF.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {

constexpr const char* MORE = ",...";
constexpr engine::Color4B WHITE{255, 255, 255, 255};

// Replaces the first "%s" only; a format without one comes back unchanged.
std::string filled(const std::string& format, double number) {
    std::string text = format;
    if (auto at = text.find("%s"); at != std::string::npos) text.replace(at, 2, Value::numberToText(number));
    return text;
}

}  // namespace

// The strict comparison keeps the earliest of equal scores. For scores 5, 9, 9 the result is 1,
// and build then reads entry 1 + 1 = 2, because Value lists count from 1. A list of one or none
// gives 0.
size_t RankShareBox::shownFriend(const Value& friends) {
    size_t best = 0;
    for (size_t i = 1; i < friends.length(); ++i)
        if (friends.get(static_cast<double>(i + 1)).get("score").asNumber() >
            friends.get(static_cast<double>(best + 1)).get("score").asNumber())
            best = i;
    return best;
}

std::shared_ptr<RankShareBox> RankShareBox::create(const Value& params) {
    auto box = std::make_shared<RankShareBox>();
    // Has to run before build, which places everything on `bg` by nodeSize.
    box->initNewBox({.bg = "#new_bg_mid.png"});
    box->build(params);
    UserData::getInstance().updateRankShareTime();
    return box;
}

// Depends on m_score and m_several, so build sets both before it calls this. Three friends on a
// score ranking give the texts 0003, 0004 and 0006. The subtitle is empty for the level kind, as
// buildLevel draws none.
RankShareBox::Keys RankShareBox::keys() const {
    if (m_score)
        return m_several ? Keys{"RankShareBox_0003", "RankShareBox_0004", "RankShareBox_0006"}
                         : Keys{"RankShareBox_0001", "RankShareBox_0002", "RankShareBox_0005"};
    return {"RankShareBox_0007", "", m_several ? "RankShareBox_0009" : "RankShareBox_0008"};
}

void RankShareBox::build(const Value& params) {
    m_score = params.get(1).asString() == "score";
    const Value& player = params.get(2);
    const Value& friends = params.get(3);
    m_several = friends.length() > 1;
    m_number = params.get(5).asNumber(0);
    m_callBack = params.get(6);
    const Keys k = keys();
    const Value shown = friends.get(static_cast<double>(shownFriend(friends) + 1));

    addBoxSprite(bg, "#flower_email.png", "flowerLetter", {90.f, 90.f}, 4);
    utils::LabelParams title = shadowedTitle(Language::getLocalString(k.title));
    addTitlePlate(*this, title);

    // Both share buttons use the one handler below. The box keeps the buttons as members, so a
    // strong handle in it would stop the box from being freed.
    std::weak_ptr<RankShareBox> weak = std::static_pointer_cast<RankShareBox>(getSharedPtr());
    auto share = [weak] {
        if (auto self = weak.lock()) self->onShare();
    };
    const float w = nodeSize.width;
    const std::string shareText = Language::getLocalString("RankShareBox_0016");
    m_shareLeft = createButton(bg, "#new_btn_wx.png", {w / 2.f - 130.f, 50.f}, share, 5);
    setButtonText(*m_shareLeft, shareText, {.size = 40.f, .outline = std::string("green")});
    m_shareRight = createButton(bg, "#new_btn_qq.png", {w / 2.f + 130.f, 50.f}, share, 5);
    setButtonText(*m_shareRight, shareText, {.size = 40.f, .outline = std::string("blue")});

    if (m_score)
        buildScore(player, shown, params.get(4).asNumber(), k);
    else
        buildLevel(player, shown, k);
}

std::shared_ptr<PhotoBox> RankShareBox::addAvatar(const Value& person, bool forSeveral, const engine::Vec2& position,
                                                  float rotation) {
    auto photo = PhotoBox::create(FriendsData::getAvatarPathByID(static_cast<int64_t>(person.get("uid").asNumber())),
                                  forSeveral ? 3 : 1);
    // A starting scale, which buildScore replaces for the friend's photo. The z value of 3 below
    // puts the photo between the player's cloud (2) and that cloud's front piece (4).
    photo->setScale(1.2f);
    photo->setRotation(rotation);
    photo->setPosition(position);
    bg->addChild(photo, 3);
    return photo;
}

void RankShareBox::addName(const Value& person, bool withMore, const engine::Vec2& position, const std::string& name) {
    utils::LabelParams label;
    // With several friends overtaken, one name stands for them all: "Ann" is shown as "Ann,...".
    label.text = person.get("name").asString() + (withMore ? MORE : "");
    label.font = "";  // the system font of the language
    label.size = 28.f;
    label.color = WHITE;
    label.x = position.x;
    label.y = position.y;
    label.self = bg;
    label.z = 4;
    utils::createLabel(label)->setName(name);
}

void RankShareBox::buildScore(const Value& player, const Value& shown, double rank, const Keys& k) {
    const float w = nodeSize.width, h = nodeSize.height;
    addBoxText(bg, {.text = filled(Language::getLocalString(k.subtitle), m_number),
                    .size = 34.f,
                    .position = {w / 2.f, h - 120.f},
                    .maxWidth = w * 0.8f,
                    .name = "subtitle",
                    .z = 3});
    addBoxSprite(bg, "#goldshop_promotion_light.png", "light", {w / 2.f, h / 2.f}, 1)->setScale(1.7f);
    addBoxSprite(bg, "#rankshare_score_coin.png", "coin", {w / 2.f, h / 2.f}, 2);

    // The two places mirror each other through the panel's centre, since 0.25 + 0.75 and 0.62 +
    // 0.38 both make 1. On a 600 by 800 panel the player is at (150, 496) and the friend at (450,
    // 304). Change both together to keep the balance.
    const engine::Vec2 mine{w * 0.25f, h * 0.62f};
    addBoxSprite(bg, "#rankshare_cloud_1.png", "cloudMine", mine, 2);
    addAvatar(player, false, mine, -20.f);
    addBoxSprite(bg, "#rankshare_cloud_2.png", "cloudMineFront", mine, 4);
    auto myBadge = addBoxSprite(bg, "#rankshare_num_bg.png", "badgeMine", mine + engine::Vec2{50.f, -50.f}, 5);
    // The label is a child of the badge, so half the badge's size centres it there; panel
    // coordinates would put it elsewhere.
    addPanelLabel(myBadge, Value::numberToText(rank), myBadge->getContentSize().width / 2.f,
                  myBadge->getContentSize().height / 2.f, 28.f, WHITE, "rank");
    addName(player, false, mine + engine::Vec2{130.f, 20.f}, "nameMine");
    addPanelLabel(bg, Value::numberToText(player.get("score").asNumber()), mine.x + 130.f, mine.y - 25.f, 40.f, WHITE,
                  "scoreMine");

    const engine::Vec2 theirs{w * 0.75f, h * 0.38f};
    auto cloud = addBoxSprite(bg, "#rankshare_cloud_1.png", "cloudFriend", theirs, 2);
    // The negative x scale turns the same cloud picture to face the other way, at 0.8 of its size.
    cloud->setScaleX(-0.8f);
    cloud->setScaleY(0.8f);
    m_friendPhoto = addAvatar(shown, m_several, theirs, 20.f);
    // Replaces the 1.2 set by addAvatar with 0.96, so the photo shrinks by the same 0.8 as the
    // cloud behind it.
    m_friendPhoto->setScale(1.2f * 0.8f);
    auto theirBadge = addBoxSprite(bg, "#rankshare_num_bg.png", "badgeFriend", theirs + engine::Vec2{-40.f, -40.f}, 5);
    // The friend's place is worked out, not read from the record: a player now at rank 4 gets
    // badge 4 and the friend badge 5, also when several were overtaken.
    addPanelLabel(theirBadge, Value::numberToText(rank + 1), theirBadge->getContentSize().width / 2.f,
                  theirBadge->getContentSize().height / 2.f, 28.f, WHITE, "rank");
    addName(shown, m_several, theirs + engine::Vec2{-130.f, 20.f}, "nameFriend");
    addPanelLabel(bg, Value::numberToText(shown.get("score").asNumber()), theirs.x - 130.f, theirs.y - 25.f, 40.f,
                  WHITE, "scoreFriend");

    addBoxSprite(bg, "#rankshare_heart.png", "heart", {70.f, h - 70.f}, 5);
    auto plate = addBoxSprite(bg, "#rankshare_tip_bg.png", "tipPlate", {w / 2.f, 150.f}, 3);
    addBoxText(bg, {.text = Language::getLocalString(k.description),
                    .size = 36.f,
                    .position = plate->getPosition(),
                    .maxWidth = plate->getContentSize().width * 0.95f,
                    .name = "description",
                    .z = 4});
}

void RankShareBox::buildLevel(const Value& player, const Value& shown, const Keys& k) {
    const float w = nodeSize.width, h = nodeSize.height;
    addBoxSprite(bg, "#rankshare_level_coin.png", "coin", {w / 2.f, h / 2.f + 40.f}, 2);
    const engine::Vec2 mine{w * 0.22f, h / 2.f + 40.f};
    addAvatar(player, false, mine, -10.f);
    addName(player, false, mine + engine::Vec2{0.f, -80.f}, "nameMine");
    // Mirrors the player's 0.22, then moves 18 to the right when several friends are shown. On a
    // panel 600 wide the player is at 132 and the friend at 468, or at 486 for several.
    const engine::Vec2 theirs{w * 0.78f + (m_several ? 18.f : 0.f), h / 2.f + 40.f};
    m_friendPhoto = addAvatar(shown, m_several, theirs, -10.f);
    addName(shown, m_several, theirs + engine::Vec2{0.f, -80.f}, "nameFriend");
    addBoxText(bg, {.text = Language::getLocalString(k.description),
                    .size = 34.f,
                    .position = {w / 2.f, 170.f},
                    .maxWidth = w * 0.7f,
                    .name = "description",
                    .z = 3});
}

void RankShareBox::onShare() {
    if (!utils::getInternetConnectionStatus()) return;
    if (auto scene = engine::Director::getInstance()->getRunningScene())
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", scene);
}

void RankShareBox::onClose() {
    // The base close has this test too, but it comes after the callback, so without this line a
    // second close would run the callback again. Running the callback first also lets it add
    // closeParams entries that the base close will still see.
    if (isClose) return;
    PopupCallbacks::call(m_callBack);
    NewBox::onClose();
}

}  // namespace app
