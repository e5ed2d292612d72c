/*
 * Builds the notebook's photo album and, after a short delay, asks the server which photo rewards
 * were received. The photos are made only once that reply or its failure is in, because the
 * received flags help decide each photo's state. That state, from 1 to 4, chooses between bare
 * pieces, a level button, a gift and the finished picture. Their taps lead to the album level, the
 * reward claim or a detail sheet. Delayed, network and button callbacks hold the panel weakly, so
 * they do not keep a closed album alive.
 */
#include "app/garden/popupview/AlbumPanel.h"

#include <algorithm>
#include <cmath>
#include <cstdio>

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/GameScreen.h"
#include "app/common/popupview/PopupBox.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/data/UserData.h"
#include "app/guide/GardenGuideManager.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/NotebookPage.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/Director.h"
#include "engine/Log.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/actions/Sequence.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/nodes/Scene.h"

namespace app {

using engine::Value;

namespace {

// `place` is the photo's position on the album background; `backOffset` shifts the backing sprite
// within the photo.
struct Slot {
    engine::Vec2 place;
    engine::Vec2 backOffset;
};
// In the order of slotOf: slots 1 and 2 lie on the left page, 3 and 4 on the right. The backing
// and frame sprites are numbered by slot too, so a change of order must match the images.
constexpr Slot SLOTS[] = {{{284.f, 435.f}, {3.f, 5.f}},
                          {{304.f, 176.f}, {0.f, 5.f}},
                          {{771.f, 414.f}, {1.f, 7.f}},
                          {{713.f, 176.f}, {1.f, 5.f}}};

// Maps a photo number, counted from 1, to slots 1 to 4 over and over. Photo 4 gives 4 - 4 * 0 = 4;
// photo 5 gives ceil(1.25) = 2, so 5 - 4 * 1 = 1.
int slotOf(int i) { return i - 4 * (int(std::ceil(double(i) / 4.0)) - 1); }

// Gives nullptr when no screen runs; callers must test it before opening a box on it.
engine::Node::Ptr hudNode() {
    auto screen = Game::current().runningScreen();
    return screen ? screen->getMapUiNode() : nullptr;
}

/// A reply's members of the kinds read: a table of reward id to a flag or 0/1.
bool isReceivedMap(const Value& list) {
    if (!list.isTable()) return false;
    for (const auto& [key, value] : list.textMembers())
        if (!value.isBool() && !value.isNumber()) return false;
    // Ids are looked up as text later, so a table with number keys is refused. An empty table
    // passes and means that nothing has been received.
    return list.numberMembers().empty();
}

// Checks a table of reward id to amount. Text keys must read as numbers, because claimReward
// dereferences their toNumber() without a further test.
bool isRewardDetail(const Value& detail) {
    if (!detail.isTable()) return false;
    for (const auto& [key, value] : detail.textMembers())
        if (!value.isNumber() || !Value(key).toNumber()) return false;
    for (const auto& [key, value] : detail.numberMembers())
        if (!value.isNumber()) return false;
    return true;
}

bool carriedOut(const Value& reply) { return reply.get("data").get("code").asString() == "1"; }

}  // namespace

std::shared_ptr<PhotoAlbumPanel> PhotoAlbumPanel::create(ExtraFunctionPanel* notebook) {
    auto page = std::make_shared<PhotoAlbumPanel>();
    page->setName("albumLayer");
    page->delegate = notebook;
    page->bgLayer = setUpNotebookPage(*page);
    page->AlbumQuestConfig = AlbumPhotos::get().photos();
    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    page->bg = engine::Sprite::create("#bg_album_panel.png");
    page->bg->setName("albumBg");
    page->bg->setPosition(screen.width / 2.f, screen.height / 2.f + 50.f);
    page->bgLayer->addChild(page->bg);
    auto decoration = engine::Sprite::create("#album_bg_1.png");
    decoration->setPosition(900.f, 220.f);
    page->bg->addChild(decoration);

    // The buttons and the delayed action belong to the panel, so a strong pointer in their
    // callbacks would form a cycle and keep it alive.
    std::weak_ptr<PhotoAlbumPanel> weak = page;
    const engine::Size size = page->bg->getContentSize();
    page->btnLast = utils::createButton("#btn_album_next.png", {-50.f, size.height / 2.f}, [weak] {
        if (auto self = weak.lock()) self->turnPage(-1);
    }, page->bg);
    page->btnLast->setName("btnLast");
    // Both arrows use the same image; this one is mirrored to point the other way.
    page->btnLast->getMenuItem()->setScaleX(-1.f);
    page->btnNext = utils::createButton("#btn_album_next.png", {size.width + 50.f, size.height / 2.f}, [weak] {
        if (auto self = weak.lock()) self->turnPage(1);
    }, page->bg);
    page->btnNext->setName("btnNext");
    page->runAction(engine::Sequence::create(engine::DelayTime::create(LIST_DELAY_SEC), engine::CallFunc::create([weak] {
                                                 if (auto self = weak.lock()) self->requestList();
                                             })));
    return page;
}

int PhotoAlbumPanel::pageCount() const {
    // An album without photos still counts one page, which also keeps the modulo in turnPage from
    // dividing by zero.
    return std::max(1, int(std::ceil(double(AlbumQuestConfig.size()) / PHOTOS_PER_PAGE)));
}

void PhotoAlbumPanel::requestList() {
    auto overlay = TipLoading::create();
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(overlay, 60000);
    std::weak_ptr<PhotoAlbumPanel> weak = std::static_pointer_cast<PhotoAlbumPanel>(shared_from_this());
    TradeItem request;
    request.func = [](const Value&, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getAlbumList(std::move(ok), std::move(fail));
    };
    request.successCallback = [weak](const Value& reply) {
        if (auto self = weak.lock()) self->onList(reply);
    };
    request.failCallback = [weak](const Value&) {
        // A failed request goes on as a nil reply, so the album is still built from what the user
        // data holds.
        if (auto self = weak.lock()) self->onList(Value());
    };
    overlay->queueTradeBegin({std::move(request)});
}

void PhotoAlbumPanel::onList(const Value& reply) {
    auto& user = UserData::getInstance();
    const Value& list = reply.get("data").get("albumList");
    const bool answered = carriedOut(reply) && isReceivedMap(list);
    // A nil reply stands for a failed request and is not logged here; only a table that fails the
    // checks is.
    if (reply.isTable() && !answered) engine::logWarning("PhotoAlbumPanel: the album list reply reads as a failure");
    if (answered) {
        std::map<std::string, bool> flags;
        // Booleans are taken as they are; of the numbers only 1 counts as received.
        for (const auto& [key, value] : list.textMembers()) flags[key] = value.isBool() ? value.asBool() : value.asNumber() == 1;
        user.updateAlbumGiftList(flags);
    }
    // Read back in either case: after a good reply it includes the new flags, after a failure it
    // is the list known before.
    m_received = user.getAlbumGiftList();
    makePhotos();
    // The guide is checked only after a good reply, and after makePhotos, so the photos are
    // already in place.
    if (answered)
        GardenGuideManager::getInstance().checkGuideShow(ALBUM_GUIDE);
}

// Gives 1 while a piece is missing, 2 when all pieces are there but the album level is not won, 3
// when it is won and the reward is open, and 4 when the reward is received. With pieces at levels
// 3, 5, 8 and 10, a top level of 9 gives 1, and a top level of 10 gives at least 2.
int PhotoAlbumPanel::photoState(int i) const {
    // A number outside the album reads as the lowest state, which also guards the index below.
    if (i < 1 || i > int(AlbumQuestConfig.size())) return 1;
    const auto& photo = AlbumQuestConfig[size_t(i - 1)];
    const int top = UserData::getInstance().getCurrentTopLevel();
    const bool whole = std::all_of(photo.piece.begin(), photo.piece.end(), [top](int level) { return top >= level; });
    if (!whole) return 1;
    const auto won = UserData::getInstance().getAlbumLevel();
    // Won levels are matched by photo number, while the received flags below are keyed by the
    // photo's configured id as text.
    if (std::find(won.begin(), won.end(), i) == won.end()) return 2;
    const auto it = m_received.find(std::to_string(photo.id));
    // An id missing from the list counts as not received, so the photo stays at 3.
    return it != m_received.end() && it->second ? 4 : 3;
}

void PhotoAlbumPanel::makePhotos() {
    // Photos and page labels are made once, for all pages together; layOut then only shows and
    // hides them.
    if (!m_photosMade) {
        m_photosMade = true;
        for (int i = 1; i <= int(AlbumQuestConfig.size()); ++i) m_photos.push_back(makePhoto(i));
        auto page = [&](const char* text, float x, float y, const char* name) {
            auto label = utils::labelParams(text, 45.f, COFFEE, {x, y}, bg);
            label.additionalKerning = 3.f;
            auto made = utils::createLabel(label);
            made->setName(name);
            return made;
        };
        labelPageLeft = page("1.", 100.f, 60.f, "labelPageLeft");
        labelPageRight = page("2.", 920.f, 80.f, "labelPageRight");
    }
    layOut();
}

// Builds one photo with all its layers and buttons and lets the state at this moment decide which
// are visible. `i` must be a valid photo number, since the configuration is indexed without a
// check.
engine::Node::Ptr PhotoAlbumPanel::makePhoto(int i) {
    const int s = slotOf(i);
    const Slot& slot = SLOTS[s - 1];
    const auto& config = AlbumQuestConfig[size_t(i - 1)];
    const int state = photoState(i);
    const int top = UserData::getInstance().getCurrentTopLevel();
    auto photo = engine::Node::create();
    photo->setName("photo" + std::to_string(i));
    photo->setPosition(slot.place);
    bg->addChild(photo, 1);

    auto back = engine::Sprite::create("#bg_album_photo_" + std::to_string(s) + ".png");
    back->setPosition(slot.backOffset);
    photo->addChild(back);
    for (int j = 1; j <= 4; ++j) {
        auto piece = engine::Sprite::create("#album_piece_" + std::to_string(i) + "_" + std::to_string(j) + ".png");
        piece->setName("piece" + std::to_string(j));
        // Each piece has its own level, so a photo fills up piece by piece before its album level
        // opens.
        piece->setVisible(top >= config.piece[size_t(j - 1)]);
        photo->addChild(piece, 1);
    }
    photo->addChild(engine::Sprite::create("#album_bg_frame_" + std::to_string(s) + ".png"), 2);

    std::weak_ptr<PhotoAlbumPanel> weak = std::static_pointer_cast<PhotoAlbumPanel>(shared_from_this());
    auto picture = utils::createButton("#album_photo_" + std::to_string(i) + ".png", {0.f, 0.f}, [weak, i] {
        // The state is read again at the tap, not taken from when the photo was built.
        if (auto self = weak.lock(); self && self->photoState(i) == 4) self->showPhotoDetail(i);
    }, photo);
    picture->setName("photoBtn");
    // The finished picture shows from state 3 on, together with the gift, but can be tapped only
    // in state 4.
    picture->setVisible(state >= 3);
    picture->setEnabled(state == 4);

    auto level = utils::createButton("#house_next_level.png", {110.f, -50.f}, [weak, i] {
        if (auto self = weak.lock()) self->playAlbumLevel(i);
    }, photo);
    level->setName("levelBtn");
    level->getMenuItem()->setScale(0.5f);
    // The number is a child of the menu item, so it is centred in the item's unscaled size and
    // shrinks with it.
    const engine::Size levelSize = level->getMenuItem()->getContentSize();
    auto number = utils::labelParams(std::to_string(i), 45.f, engine::Color4B{255, 255, 255, 255},
                                     {levelSize.width / 2.f, levelSize.height / 2.f}, level->getMenuItem());
    number.additionalKerning = 3.f;
    utils::createLabel(number);
    level->setVisible(state == 2);

    std::weak_ptr<UIButton> weakGift;
    // Made without a handler first, because the handler needs the button itself. It gets a weak
    // pointer, so the button does not own itself through its own callback.
    auto gift = utils::createButton("#btn_album_gift.png", {0.f, 0.f}, nullptr, photo);
    gift->setName("giftBtn");
    weakGift = gift;
    // The id is copied into the handler, which runs long after the `config` reference has gone out
    // of scope.
    gift->setTouchFunc([weak, weakGift, id = config.id](int, const std::shared_ptr<UIButtonItem>&) {
        auto self = weak.lock();
        // Hidden before the request starts, so a second tap cannot send the same claim again.
        if (auto held = weakGift.lock()) held->setVisible(false);
        if (self) self->claimReward(id);
    });
    gift->setVisible(state == 3);
    if (state == 3) utils::shake(gift->getMenuItem());
    return photo;
}

void PhotoAlbumPanel::layOut() {
    const int p = index_page;
    // Each album page is a spread of two numbered pages: page 3 shows "5." and "6.".
    if (labelPageLeft) labelPageLeft->setString(std::to_string(2 * p - 1) + ".");
    if (labelPageRight) labelPageRight->setString(std::to_string(2 * p) + ".");
    const int first = (p - 1) * PHOTOS_PER_PAGE + 1;
    // Capped at the photos made, so the last spread may be only partly filled.
    const int last = std::min(PHOTOS_PER_PAGE * p, int(m_photos.size()));
    for (int i = 1; i <= int(m_photos.size()); ++i) m_photos[size_t(i - 1)]->setVisible(i >= first && i <= last);
    if (!delegate) return;
    // A missing or non-numeric `level` in the notebook's parameters ends the layout here.
    const auto level = delegate->params.get("level").toNumber();
    if (!level) return;
    const auto won = UserData::getInstance().getAlbumLevel();
    // Claims go by reward id, so the level number is added to the album's id base.
    if (std::find(won.begin(), won.end(), int(*level)) != won.end())
        claimReward(AlbumPhotos::ALBUM_QUEST_ID_PRE + int(*level));
}

void PhotoAlbumPanel::turnPage(int delta) {
    const int count = pageCount();
    // Turns in a circle. The added count is needed because % keeps the sign in C++: from page 1 of
    // 3, a step of -1 gives -1, then 2, and so page 3.
    index_page = ((index_page - 1 + delta) % count + count) % count + 1;
    layOut();
}

// Asks the server for the reward, records it and opens the gift panel in place of the notebook.
// Nothing is recorded until the reply has passed both checks.
void PhotoAlbumPanel::claimReward(int rewardId) {
    auto overlay = TipLoading::create();
    if (auto scene = engine::Director::getInstance()->getRunningScene()) scene->addChild(overlay, 60000);
    std::weak_ptr<PhotoAlbumPanel> weak = std::static_pointer_cast<PhotoAlbumPanel>(shared_from_this());
    TradeItem request;
    request.params = Value::list({Value(rewardId)});
    request.func = [](const Value& params, ServerReply ok, ServerReply fail) {
        network::ServerProxy::getAlbumRewardById(params, std::move(ok), std::move(fail));
    };
    // Captures nothing of the panel, so the warning can appear even after the album has closed. It
    // serves both failed requests and replies that fail the checks.
    auto failed = [](const Value&) {
        if (auto hud = hudNode()) AdministrateFrame::getInstance()->newBox("NetworkWarnning", hud);
    };
    request.successCallback = [weak, rewardId, failed](const Value& reply) {
        const Value& detail = reply.get("data").get("rewardDetail");
        if (!carriedOut(reply) || !isRewardDetail(detail)) {
            engine::logWarning("PhotoAlbumPanel: the reward reply of ", rewardId, " reads as a failure");
            failed(reply);
            return;
        }
        // Done before the panel is looked for, so a granted reward is recorded even if the album
        // was closed while waiting.
        UserData::getInstance().updateAlbumGiftList({{std::to_string(rewardId), true}});
        Value rewards = Value::array();
        auto add = [&rewards](double id, double num) {
            Value reward = Value::table();
            reward.set("id", id);
            reward.set("num", num);
            rewards.push(std::move(reward));
        };
        // Either kind of key becomes one entry: a member "5" with value 2 gives id 5 and num 2.
        for (const auto& [key, value] : detail.textMembers()) add(*Value(key).toNumber(), value.asNumber());
        for (const auto& [key, value] : detail.numberMembers()) add(key, value.asNumber());
        auto self = weak.lock();
        if (!self || !self->delegate) return;
        Value params = Value::table();
        params.set("rewards", rewards);
        auto notebook = std::static_pointer_cast<PopupView>(self->delegate->getSharedPtr());
        auto gift = transferPopup(notebook, "GetGiftPanel", params);
        if (!gift) return;
        Value back = Value::table();
        back.set("isFromAlbum", true);
        // The entry is added to a list, so a missing one is created first and entries already
        // there are kept. It pairs the notebook's panel name with a table that marks the album as
        // the origin.
        if (!gift->closeParams.isTable()) gift->closeParams = Value::array();
        gift->closeParams.push(Value::list({Value(ExtraFunctionPanel::NAME), back}));
    };
    request.failCallback = failed;
    overlay->queueTradeBegin({std::move(request)});
}

// Hides or shows the whole notebook, not just the album page.
void PhotoAlbumPanel::setAlbumShown(bool shown) {
    if (delegate) delegate->setVisible(shown);
}

void PhotoAlbumPanel::playAlbumLevel(int i) {
    auto hud = hudNode();
    // Leaves before anything is hidden, so the album stays on screen when there is nowhere to open
    // the level panel.
    if (!hud) return;
    std::weak_ptr<PhotoAlbumPanel> weak = std::static_pointer_cast<PhotoAlbumPanel>(shared_from_this());
    // One value carries both forms: the level number as the first list entry and the options as
    // named members.
    Value params = Value::list({Value(i)});
    params.set("isAlbum", true);
    params.set("closeCallBack", PopupCallbacks::wrap([weak] {
                   if (auto self = weak.lock()) self->setAlbumShown(true);
               }));
    setAlbumShown(false);
    // A refused panel leaves nothing to bring the album back: it shows again at once.
    if (!AdministrateFrame::getInstance()->newBox("ChapterPreparePanel", hud, params)) setAlbumShown(true);
}

// Opens the large view of a photo over the album. Any sheet still open is removed first, so there
// is one at a time.
void PhotoAlbumPanel::showPhotoDetail(int i) {
    if (m_detail) m_detail->removeFromParent();
    const int s = slotOf(i);
    const engine::Size size = bg->getContentSize();
    auto sheet = engine::Sprite::create("#bg_album_detail.png");
    sheet->setName("photoDetail");
    sheet->setPosition(size.width / 2.f, size.height / 2.f);
    bg->addChild(sheet, 10);
    m_detail = sheet;
    auto listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Returning true claims each touch and swallowing stops it there, so the photos under the
    // sheet do not react.
    listener->onTouchBegan = [](engine::Touch*, engine::Event*) { return true; };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, sheet.get());
    // The arrows would turn the spread behind the sheet; the back button shows them again.
    btnNext->setVisible(false);
    btnLast->setVisible(false);

    std::weak_ptr<PhotoAlbumPanel> weak = std::static_pointer_cast<PhotoAlbumPanel>(shared_from_this());
    utils::createButton("#btn_album_back.png", {150.f, 60.f}, [weak] {
        auto self = weak.lock();
        // A further tap after the sheet has been dropped does nothing.
        if (!self || !self->m_detail) return;
        self->m_detail->removeFromParent();
        self->m_detail.reset();
        self->btnNext->setVisible(true);
        self->btnLast->setVisible(true);
    }, sheet)->setName("back");
    auto back = engine::Sprite::create("#bg_album_photo_" + std::to_string(s) + ".png");
    back->setPosition(304.f, 314.f);
    sheet->addChild(back);
    auto photo = engine::Sprite::create("#album_photo_" + std::to_string(i) + ".png");
    photo->setPosition(back->getContentSize().width / 2.f, back->getContentSize().height / 2.f);
    back->addChild(photo);
    char key[16];
    // Photo 7 gives "Album_0007"; with four digits the key takes 11 bytes including the
    // terminator, so it fits the buffer.
    std::snprintf(key, sizeof key, "Album_%04d", i);
    const engine::Size sheetSize = sheet->getContentSize();
    auto story = utils::labelParams(Language::getLocalString(key), 30.f, COFFEE,
                                    {sheetSize.width / 2.f + 210.f, sheetSize.height / 2.f + 15.f}, sheet);
    story.additionalKerning = 1.f;
    // The text is centred right of the middle and wraps at 38 percent of the sheet. On a sheet
    // 1000 wide it is at most 380 wide around x = 710, so it runs from 520 to 900 and leaves the
    // left half to the photo.
    story.maxLineWidth = sheetSize.width * 0.38f;
    story.align = engine::TextHAlignment::CENTER;
    utils::createLabel(story)->setName("story");
}

}  // namespace app
