/*
 * Ties each garden popup's module name to a function that builds it, so the registry can create a
 * popup from a string without knowing its class. registerGardenPopupModules() goes through the
 * list once, using the add() template for boxes and registerNode() for the two overlays at the
 * end. Nothing is built during registration; a popup's create() runs when the registry calls the
 * stored function.
 */
#include "app/garden/popupview/GardenPopupModules.h"

#include "app/ModuleRegistry.h"
#include "app/garden/popupview/BvGift.h"
#include "app/garden/popupview/BvPanel.h"
#include "app/garden/popupview/CoinStorePanel.h"
#include "app/garden/popupview/DailyAgainPanel.h"
#include "app/garden/popupview/DailyMissionPanel.h"
#include "app/garden/popupview/DailyQuestPanel.h"
#include "app/garden/popupview/DailyShareFacebook.h"
#include "app/garden/popupview/DaliTry.h"
#include "app/garden/popupview/EarnBvPanel.h"
#include "app/garden/popupview/EarnTipsPanel.h"
#include "app/garden/popupview/EditProfilePanel.h"
#include "app/garden/popupview/ExtraFunctionPanel.h"
#include "app/garden/popupview/FlowerSelectLayer.h"
#include "app/garden/popupview/GardenBuildingAccePanel.h"
#include "app/garden/popupview/GardenFurniturePanel.h"
#include "app/garden/popupview/GardenIncomingLetter.h"
#include "app/garden/popupview/GardenInvitationBox.h"
#include "app/garden/popupview/GardenInvitationLock.h"
#include "app/garden/popupview/GardenInvitationPop.h"
#include "app/garden/popupview/GardenInvitationReward.h"
#include "app/garden/popupview/GardenNeedStarPanel.h"
#include "app/garden/popupview/GardenQuestPanelNew.h"
#include "app/garden/popupview/GardenRewardPanel.h"
#include "app/garden/popupview/GardenStarPanel.h"
#include "app/garden/popupview/GardenUnlockBird.h"
#include "app/garden/popupview/GetMoreFlowerPanel.h"
#include "app/garden/popupview/GettingMoreStarPanel.h"
#include "app/garden/popupview/InputBirdNamePanel.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/garden/popupview/LetterActionPanel.h"
#include "app/garden/popupview/RafflePanel.h"
#include "app/garden/popupview/RefillLivesPanel.h"
#include "app/garden/popupview/RefillNextLives.h"
#include "app/garden/popupview/SendLivesPanel.h"
#include "app/garden/popupview/SettingPanel.h"
#include "app/garden/popupview/Settings.h"
#include "app/garden/popupview/VipPanel.h"
#include "app/garden/popupview/silvershovel.h"

namespace app {

namespace {

// Works for a class whose static create() accepts an engine::Value and returns something the
// registry's popup function type can hold; another signature fails to compile. The lambda captures
// nothing, so it depends on no object that could be gone by the time it is called.
template <typename Box>
void add(ModuleRegistry& registry, const char* module) {
    // A bare short name finds the module through the registry's folder lookup.
    registry.registerPopup(module, [](const engine::Value& params) { return Box::create(params); });
}

}  // namespace

// Adding a popup takes two steps here: include its header above and add a line below. Without the
// line the class still compiles, but this function gives the registry no way to build it by name.
void registerGardenPopupModules(ModuleRegistry& registry) {
    add<InputNamePanel>(registry, InputNamePanel::MODULE);
    add<EditProfilePanel>(registry, EditProfilePanel::MODULE);
    add<InputBirdNamePanel>(registry, InputBirdNamePanel::MODULE);
    // Lives and the store placeholder; the diamond shop is the same placeholder.
    add<RefillLivesPanel>(registry, RefillLivesPanel::MODULE);
    add<SendLivesPanel>(registry, SendLivesPanel::MODULE);
    add<RefillNextLives>(registry, RefillNextLives::MODULE);
    // The same class is registered a second time under another name, so both strings lead to the
    // same create(). Dropping either line would break the openers that use that string.
    add<RefillNextLives>(registry, RefillNextLives::FILE_MODULE);
    add<CoinStorePanel>(registry, CoinStorePanel::MODULE);
    // Both store names build a CoinStorePanel. The class is given no hint of which name was used,
    // since the lambda passes on nothing but the opener's parameters.
    add<CoinStorePanel>(registry, CoinStorePanel::GOLD_SHOP_MODULE);
    // The Bv stage panels.
    add<BvPanel>(registry, BvPanel::MODULE);
    add<EarnTipsPanel>(registry, EarnTipsPanel::MODULE);
    add<VipPanel>(registry, VipPanel::MODULE);
    add<EarnBvPanel>(registry, EarnBvPanel::MODULE);
    add<BvGift>(registry, BvGift::MODULE);
    // The notebook, the star shortages and the star counter's animation, and the raffle.
    add<ExtraFunctionPanel>(registry, ExtraFunctionPanel::MODULE);
    add<GettingMoreStarPanel>(registry, GettingMoreStarPanel::MODULE);
    // The registered name is the long MODULE string, "app.garden.popupview.GardenNeedStarPanel",
    // and not the short NAME constant that the class also declares.
    add<GardenNeedStarPanel>(registry, GardenNeedStarPanel::MODULE);
    add<GardenStarPanel>(registry, GardenStarPanel::MODULE);
    add<RafflePanel>(registry, RafflePanel::MODULE);
    // The bird unlock celebration, which hands over to the quest book, and the manual's invitations.
    add<GardenUnlockBird>(registry, GardenUnlockBird::MODULE);
    // Registering the quest book is cheap, because its picture sheet is loaded inside create(),
    // when the book is really opened.
    add<GardenQuestPanelNew>(registry, GardenQuestPanelNew::MODULE);
    add<GardenInvitationLock>(registry, GardenInvitationLock::MODULE);
    add<GardenInvitationBox>(registry, GardenInvitationBox::MODULE);
    add<GardenInvitationPop>(registry, GardenInvitationPop::MODULE);
    add<GardenInvitationReward>(registry, GardenInvitationReward::MODULE);
    // The daily dig mission and its another-try popups.
    add<DailyMissionPanel>(registry, DailyMissionPanel::MODULE);
    add<DailyAgainPanel>(registry, DailyAgainPanel::MODULE);
    add<DailyShareFacebook>(registry, DailyShareFacebook::MODULE);
    add<DailyQuestPanel>(registry, DailyQuestPanel::MODULE);
    // A customer's flower order and its missing flowers.
    add<FlowerSelectLayer>(registry, FlowerSelectLayer::MODULE);
    add<GetMoreFlowerPanel>(registry, GetMoreFlowerPanel::MODULE);
    // Settings, the story letters and the building boxes.
    add<SettingPanel>(registry, SettingPanel::MODULE);
    add<Settings>(registry, Settings::MODULE);
    add<GardenIncomingLetter>(registry, GardenIncomingLetter::MODULE);
    add<LetterActionPanel>(registry, LetterActionPanel::MODULE);
    add<GardenBuildingAccePanel>(registry, GardenBuildingAccePanel::MODULE);
    add<DaliTry>(registry, DaliTry::MODULE);
    // The template argument follows the class's own lower-case spelling, which is also that of its
    // header.
    add<silvershovel>(registry, silvershovel::MODULE);
    // Overlays their openers add themselves.
    registry.registerNode(GardenRewardPanel::MODULE,
                          [](const engine::Value& params) { return GardenRewardPanel::create(params); });
    // This create() takes no arguments, so it does not fit the shape add() expects. The lambda
    // accepts the parameters to match the registry's signature and drops them, and whatever an
    // opener passes is ignored.
    registry.registerNode(GardenFurniturePanel::MODULE,
                          [](const engine::Value&) { return GardenFurniturePanel::create(); });
}

}  // namespace app
