/*
 * Builds the share popup and sends its two requests. A tap on the button runs share2FB, which
 * opens the share sheet and, without waiting for its result, asks the server for the free try;
 * either reply to that request closes the popup. A share that reports success goes through
 * claimFreeTry, which sends the same request again, this time followed by the start of the level.
 * The callbacks hold the popup weakly, because a reply can arrive after it has gone.
 */
#include "app/garden/popupview/DailyShareFacebook.h"

#include "app/AdministrateFrame.h"
#include "app/common/popupview/BoxParts.h"
#include "app/common/ui/TipLoading.h"
#include "app/common/ui/UIButton.h"
#include "app/config/config.h"
#include "app/garden/popupview/DailyPopupRoads.h"
#include "app/language/Language.h"
#include "app/network/ServerProxy.h"
#include "app/network/ServerLocalHelpers.h"
#include "app/utils/utils.h"
#include "engine/Director.h"
#include "engine/nodes/Scene.h"
#include "velk/GameConfig.h"

namespace app {

using engine::Value;

/// The free try, then the start of dig level 1; failures open "UnknownErrorBox" on `parent`.
void claimFreeTry(const engine::Node::Ptr& host, const std::weak_ptr<engine::Node>& parent);

std::shared_ptr<DailyShareFacebook> DailyShareFacebook::create(const Value& params) {
    (void)params;
    // The shared pointer must exist before build runs, since build calls getSharedPtr for the
    // button's callback. initNewBox comes first because build places its parts on bg and measures
    // them by nodeSize.
    auto popup = std::make_shared<DailyShareFacebook>();
    popup->initNewBox({.name = "", .bg = "#bg_panel.png", .scaleFullScreen = true, .titlePos = {}});
    popup->build();
    return popup;
}

std::shared_ptr<UIButton> DailyShareFacebook::createButton(const engine::Node::Ptr& parent, const std::string& image,
                                                           const engine::Vec2& position, ButtonCallback callback,
                                                           int z) {
    // The qualified name is needed: a plain createButton with these arguments would pick this same
    // method and recurse without end.
    return NewBox::createButton(parent, image, position, std::move(callback), z);
}

void DailyShareFacebook::build() {
    auto title = shadowedTitle(Language::getLocalString("RAFFLE_00004"));
    title.size = 60.f;
    addTitlePlate(*this, title);
    const float w = nodeSize.width, h = nodeSize.height;
    auto picture = addBoxSprite(bg, "#daily_share_reza.jpg", "sharePicture", {w / 2.f, h * 0.6f});
    picture->setScale(0.8f);
    addPanelLabel(bg, Language::getLocalString("Facebook_share_tips"), w / 2.f, h * 0.3f, 24.f, BOX_COFFEE, "tips",
                  w * 0.9f);
    // The popup owns the button through m_share, and the button keeps its callback, so a strong
    // pointer captured here would form a cycle and the popup would never be freed.
    std::weak_ptr<DailyShareFacebook> weak = std::static_pointer_cast<DailyShareFacebook>(getSharedPtr());
    m_share = createButton(bg, "#btn_green.png", {w / 2.f, 80.f}, [weak] {
        if (auto self = weak.lock()) self->share2FB();
    }, 5);
    m_share->setName("shareButton");
    setButtonText(*m_share, Language::getLocalString("Common_share"), {.size = 34.f, .shadow = SHADOW_COLOR_GREEN});
}

void DailyShareFacebook::share2FB() {
    if (utils::getInternetConnectionStatus()) {
        AdministrateFrame::getInstance()->newBox("NetworkWarnning", getSharedPtr());
        return;
    }
    std::weak_ptr<DailyShareFacebook> weak = std::static_pointer_cast<DailyShareFacebook>(getSharedPtr());
    network::ServerLocalHelpers::shareSheetFB(
        velk::GameConfig::getInstance().getString("servers.shareUrl"), "", SHARE_TITLE, Value(0),
        [weak](const Value& result) {
            // Nil is tested before the value is read as text. A result of "0" or an empty text
            // ends here without a claim; "1", for example, goes on to the claim.
            if (result.isNil() || result.asString() == "0" || result.asString().empty()) return;
            // Handled even when the popup has closed meanwhile.
            if (auto self = weak.lock()) self->giveLife();
            else claimFreeTry(nullptr, {});
        },
        Value(0));
    network::ServerProxy::setDailyGiveLife(
        [weak](const Value&) {
            // Success and failure both just close the popup. The parent test skips a popup that is
            // still held somewhere but has already been taken off the scene.
            if (auto self = weak.lock(); self && self->getParent()) self->onClose();
        },
        [weak](const Value&) {
            if (auto self = weak.lock(); self && self->getParent()) self->onClose();
        });
}

void DailyShareFacebook::giveLife() {
    // On the scene, not on the popup: the reply of the free try sent at once may close the popup first.
    claimFreeTry(nullptr, getParent() ? getParent()->getSharedPtr() : nullptr);
}

void claimFreeTry(const engine::Node::Ptr& host, const std::weak_ptr<engine::Node>& parent) {
    sendThenStartDig(
        host, parent,
        [](const Value&, ServerReply ok, ServerReply fail) {
            network::ServerProxy::setDailyGiveLife(std::move(ok), std::move(fail));
        },
        {}, "DailyShareFacebook");
}

}  // namespace app
