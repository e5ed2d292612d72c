/*
 * Carries out what a story changes in the garden: characters and buildings come and go, overlays,
 * cut-ins and flying cash play, names are typed in and sent, and the UI is hidden and shown again.
 * Scene nodes come from the stage and may be null; elements and saved records come from the
 * managers. A character's element and its saved record are changed together. Delayed and server
 * callbacks that use this object check an alive handle first, since it may be gone by then. Where
 * a cut-in, a narration or the server is not available, the completion still runs, so the story
 * goes on.
 */
#include "app/garden/dev/QuestPageGo.h"
#include "app/garden/scene/GardenSceneStoryOps.h"

#include "app/AdministrateFrame.h"
#include "app/Game.h"
#include "app/common/popupview/PopupCallbacks.h"
#include "app/common/popupview/UnknownErrorBox.h"
#include "app/common/ui/UIButton.h"
#include "app/data/SyncCommand.h"
#include "app/data/UserData.h"
#include "app/garden/BirdActionManager.h"
#include "app/garden/BirdTalkBubble.h"
#include "app/garden/GardenAudioConfig.h"
#include "app/garden/GardenFunc.h"
#include "app/garden/quest/GardenCharacters.h"
#include "app/garden/GardenManager.h"
#include "app/garden/GardenWorld.h"
#include "app/garden/scene/GardenStoryStage.h"
#include "app/garden/base/BaseElement.h"
#include "app/garden/base/BuildBase.h"
#include "app/garden/base/ElementManager.h"
#include "app/garden/bird/BirdBase.h"
#include "app/garden/popupview/InputNamePanel.h"
#include "app/language/Language.h"
#include "app/seams/GameServer.h"
#include "app/utils/VelkLabelTTF.h"
#include "app/utils/utils.h"
#include "app/utils/utils_button.h"
#include "engine/actions/ActionInstant.h"
#include "engine/actions/ActionInterval.h"
#include "engine/Director.h"
#include "engine/ui/Label.h"
#include "engine/nodes/Layer.h"
#include "engine/Log.h"
#include "engine/io/UserDefault.h"
#include "velk/AppGameConfig.h"
#include "velk/SkeletonNode.h"
#include "velk/SoundPlayer.h"
#include "velk/SpineCache.h"

namespace app {

namespace {

using engine::Value;

const engine::Color4B TIP_OUTLINE{112, 30, 17, 255};

/// The quest whose story runs, "" when none.
std::string storyQuestId() {
    auto* story = BirdActionManager::getInstance();
    return story && story->questId ? *story->questId : "";
}

engine::Vec2 screenCentre() {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    return {size.width / 2, size.height / 2};
}

// The pointer leads into the garden model's own data, so a change through it changes the saved
// state, and saveBirds() must follow to write it out. It is null without a model, for an unknown
// id and for an entry that is not an object.
GardenJson* birdRecord(const std::string& id) {
    auto* garden = GardenManager::getInstance();
    if (!garden) return nullptr;
    auto it = garden->birds().find(id);
    return it == garden->birds().end() || !it->is_object() ? nullptr : &*it;
}

// The flag is a number in the record. Just 1 means shown; a missing flag, 0 or a value of another
// type means not shown.
bool isShown(const GardenJson& record) {
    auto show = record.find("show");
    return show != record.end() && show->is_number() && show->get<double>() == 1;
}

// A coordinate that is missing or not a number becomes 0: a record with only x = 5 gives (5, 0),
// and one without a position gives (0, 0).
engine::Vec2 positionOf(const GardenJson& record) {
    auto pos = record.find("pos");
    if (pos == record.end() || !pos->is_object()) return {};
    auto number = [&](const char* key) {
        auto it = pos->find(key);
        return it != pos->end() && it->is_number() ? it->get<float>() : 0.f;
    };
    return {number("x"), number("y")};
}

void setVisible(const engine::Node::Ptr& node, bool visible) {
    if (node) node->setVisible(visible);
}

// Anything but an object with a step array gives an empty list. The order is kept, because the
// player's selection is used as a position in it.
std::vector<std::string> stepsOf(const GardenJson& repair) {
    std::vector<std::string> steps;
    auto list = repair.is_object() ? repair.find("step") : repair.end();
    if (repair.is_object() && list != repair.end() && list->is_array())
        for (const auto& step : *list) steps.push_back(gardenIdText(step));
    return steps;
}

bool contains(const std::vector<std::string>& list, const std::string& id) {
    return std::find(list.begin(), list.end(), id) != list.end();
}

// The wait runs as an action of the node itself, so nothing has to be called off if the node is
// removed earlier. The node must not be null.
std::shared_ptr<engine::Node> removeLater(const engine::Node::Ptr& node, float seconds) {
    node->runAction(engine::Sequence::create({engine::DelayTime::create(seconds), engine::RemoveSelf::create()}));
    return node;
}

}  // namespace

GardenSceneStoryOps::GardenSceneStoryOps(GardenStoryStage& stage) : m_stage(stage) {}

void GardenSceneStoryOps::saveBirds() {
    if (auto* garden = GardenManager::getInstance()) garden->saveBirdDataToDB();
}

// ---- Characters

void GardenSceneStoryOps::addBird(const std::string& id) {
    auto* elements = ElementManager::getInstance();
    // A character whose record says it is shown is left alone, so adding it twice does not make
    // two. The draw order below is refreshed in either case.
    if (GardenJson* record = birdRecord(id); record && !isShown(*record)) {
        // A removal still on its way would take the new character with it: finish it now.
        if (elements->getElement(id)) elements->removeElement(id);
        // The record is changed only once the element exists. If it cannot be made, the flag does
        // not become 1, and a later call can try again.
        if (auto bird = elements->createBird(id)) {
            const engine::Vec2 pos = positionOf(*record);
            if (auto character = std::dynamic_pointer_cast<BirdBase>(bird)) {
                auto bubble = BirdTalkBubble::create(id);
                // The bubble hangs on the scroll content and not on the character, so it does not
                // go with the character's node; removeBird takes it off separately.
                if (auto content = m_stage.scrollContent()) content->addChild(bubble, TALK_BUBBLE_Z);
                character->setTalkBubble(bubble);
                character->setPoint({pos.x, pos.y});
            } else {
                // An element that is not a BirdBase has neither bubble nor setPoint() here and is
                // simply placed.
                bird->setPosition(MapPoint{pos.x, pos.y});
            }
            (*record)["show"] = 1;
            (*record)["skin"] = "default";
            saveBirds();
        }
    }
    elements->updateElementZOrder();
}

void GardenSceneStoryOps::removeBird(const std::string& id) {
    GardenJson* record = birdRecord(id);
    auto* elements = ElementManager::getInstance();
    auto bird = elements->getElement(id);
    // The flag is already 0 while a removal waits for its delay, so a second call ends here and
    // does not queue another one.
    if (!record || !isShown(*record) || !bird) return;
    if (auto character = std::dynamic_pointer_cast<BirdBase>(bird)) {
        // The behaviour is stopped before the character is hidden, as the element lives on until
        // the delay is over and should not go on acting in the meantime.
        character->killCurrentState();
        character->clearStateController();
        if (auto bubble = character->getTalkBubble()) bubble->removeFromParent();
        if (const auto& spine = character->getSpine()) spine->stopAllActions();
    }
    bird->setVisible(false);
    // The delayed call holds the character weakly, so waiting does not prolong its life, and it
    // can compare this very object with the one that then stands under the id.
    std::weak_ptr<BaseElement> weakBird = bird;
    std::weak_ptr<void> alive = m_alive.handle();
    if (auto scene = m_stage.sceneNode())
        scene->runAction(engine::Sequence::create({
            engine::DelayTime::create(BIRD_REMOVE_DELAY_SEC),
            engine::CallFunc::create([alive, weakBird, id] {
                auto gone = weakBird.lock();
                if (alive.expired() || !gone) return;
                // Only the character this removal hid: a re-added one stays.
                if (ElementManager::getInstance()->getElement(id) == gone) ElementManager::getInstance()->removeElement(id);
            }),
        }));
    (*record)["show"] = 0;
    (*record)["skin"] = "default";
    // Written now and not after the delay, so the character is recorded as gone even if the scene
    // ends before the element is removed.
    saveBirds();
}

void GardenSceneStoryOps::setRoleVisible(const std::string& id, const Value& options) {
    GardenJson* record = birdRecord(id);
    auto bird = ElementManager::getInstance()->getElement(id);
    if (!record || !bird) return;
    // The option is compared as text: "false" hides the character and any other text shows it.
    const bool visible = options.get("visible").asString() != "false";
    // Hiding keeps the element on the map, unlike removeBird. A later addBird finds the flag at 0,
    // removes this element and makes a new one.
    bird->setVisible(visible);
    (*record)["show"] = visible ? 1 : 0;
    saveBirds();
}

// ---- Buildings during a story

void GardenSceneStoryOps::toBuildInStory(const std::vector<std::string>& ids) {
    // The ids are built for the quest of the running story. With no such quest, or one the model
    // does not know, nothing is built.
    const std::string questId = storyQuestId();
    auto* garden = GardenManager::getInstance();
    const GardenJson* quest = garden && !questId.empty() ? garden->getQuestById(questId) : nullptr;
    if (!quest) return;
    auto* elements = ElementManager::getInstance();
    GardenJson repair = GardenJson::object();
    // The option steps are read from the quest's state_complete entry even when the story runs in
    // the start state.
    if (auto complete = quest->find("state_complete"); complete != quest->end() && complete->is_object())
        if (auto r = complete->find("repair"); r != complete->end()) repair = *r;
    const std::vector<std::string> steps = stepsOf(repair);
    auto* story = BirdActionManager::getInstance();
    // The manager cannot be null at this point, since the quest id that was tested above was read
    // from it.
    const std::string state = story->storyState.value_or("");
    const std::string repairId = questId + "_repair";
    // With fewer than two steps there is no option to choose between, so the list is built whole
    // in the other branch.
    if ((state == "complete" || state == "start") && steps.size() > 1) {
        // A story lists the objects of every option; only the chosen option's are built.
        const int k = std::clamp(story->selectSkinId, 1, static_cast<int>(steps.size()));
        // The selection counts from 1 and is clamped to the list. With three steps, 0 gives the
        // first step, 2 the second and 7 the third.
        const std::string step = steps[static_cast<size_t>(k - 1)];
        // A step without known buildings gives an empty list, and then none of the story's objects
        // pass the test in the loop.
        const auto chosen = GetBuildingIdsByRepairStep(repairId, step).value_or(std::vector<std::string>{});
        for (const auto& id : ids) {
            if (!contains(chosen, id)) continue;
            auto element = std::dynamic_pointer_cast<BuildBase>(elements->getElement(id));
            if (!element) element = elements->createElement(id);
            // Objects that stood before are bound as well as new ones, so they also carry the
            // chosen step.
            if (element) element->bindQuestInfo(questId, step);
        }
        // From four steps on, the listed objects of step_complete_3 are made too, whichever option
        // was chosen. They are created if missing but, unlike the chosen ones, not bound to the
        // quest here.
        if (steps.size() > 3) {
            const auto third = GetBuildingIdsByRepairStep(repairId, "step_complete_3").value_or(std::vector<std::string>{});
            for (const auto& id : ids)
                if (contains(third, id) && !elements->getElement(id)) elements->createElement(id);
        }
    } else {
        // Elements that already stand are passed over, so running the same action again does not
        // build them twice.
        for (const auto& id : ids)
            if (!elements->getElement(id)) elements->createElement(id);
    }
    elements->updateElementZOrder();
}

void GardenSceneStoryOps::toRemoveInStory(const std::vector<std::string>& ids) {
    if (storyQuestId().empty()) return;
    auto* elements = ElementManager::getInstance();
    for (const auto& id : ids)
        if (elements->getElement(id)) elements->removeElement(id);
    elements->updateElementZOrder();
}

// ---- Sounds and overlays

void GardenSceneStoryOps::playAudio(const std::string& soundId) { velk::SoundPlayer::getInstance()->playEffect(soundId); }

void GardenSceneStoryOps::playTopEffect(const Value& options) {
    auto scene = m_stage.sceneNode();
    if (!scene) return;
    const std::string name = options.get("name").asString();
    const std::string base = "effect/garden/common/" + name;
    auto skeleton = velk::SpineCache::getInstance()->getSpine(base + ".json", base + ".atlas", base + ".pvr.ccz", 1.f);
    skeleton->setPosition(screenCentre());
    skeleton->setSkin(options.get("skin").asString("default"));
    skeleton->setTimeScale(2.f);
    skeleton->setName(options.get("questId").asString());
    // Only the number 1 makes the effect loop. A looping effect gets no completion listener and
    // stays until something else removes it.
    const bool loop = options.get("loop").toNumber() == 1.0;
    // The listener is stored in the skeleton, so a strong pointer inside it would form a cycle and
    // the node would not be freed.
    std::weak_ptr<velk::SkeletonNode> weak = skeleton;
    if (!loop)
        skeleton->setCompleteListener([weak](const velk::SkeletonEvent&) {
            if (auto node = weak.lock()) removeLater(node, 0.1f);
        });
    // An animation that could not be set brings no completion event, so a one-shot skeleton is
    // given its removal here instead.
    if (!skeleton->setAnimation(0, options.get("animation").asString(), loop) && !loop) removeLater(skeleton, 0.1f);
    scene->addChild(skeleton, TOP_EFFECT_Z);
    if (auto sound = gardenAudioFor(name)) playAudio(*sound);
}

void GardenSceneStoryOps::shadyGradient(double holdSec) {
    auto scene = m_stage.sceneNode();
    if (!scene) return;
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // The black starts at an opacity of 35 out of 255, rises to 120 within a second and stays
    // there for the hold, so the garden remains visible through it.
    auto shade = engine::LayerColor::create({0, 0, 0, 35}, size.width, size.height);
    shade->setCascadeOpacityEnabled(true);
    shade->setCascadeColorEnabled(true);
    shade->setName("shadyGradient");
    utils::registerTouchFunc(shade, nullptr, true, true);
    scene->addChild(shade, DARKEN_Z);
    shade->runAction(engine::Sequence::create({
        engine::FadeTo::create(1.f, 120),
        engine::DelayTime::create(static_cast<float>(holdSec)),
        engine::FadeOut::create(1.f),
        engine::RemoveSelf::create(),
    }));
}

void GardenSceneStoryOps::setAsideSpine(const Value& options, Completion completion) {
    const std::string name = options.get("spineName").asString();
    const std::string animation = options.get("spineAni").asString();
    // This animation is not played here. The completion runs at once and no layer is made, so
    // nothing is left to clean up.
    if (animation == "aside_opening_animation") {
        if (completion) completion();
        return;
    }
    // Without a scene there would be no animation and no skip button to end the wait, so the story
    // goes on at once.
    auto scene = m_stage.sceneNode();
    if (!scene) {
        if (completion) completion();
        return;
    }
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    auto layer = engine::Layer::create();
    layer->setName("asideSpine");
    utils::registerTouchFunc(layer, nullptr, true, true);
    scene->addChild(layer, NARRATION_Z);

    // Only aside_part2 is taken from the common folder. Another name, say part_x, leads to
    // effect/garden/common_l8888/part_x with the three endings below.
    const std::string base = (name == "aside_part2" ? "effect/garden/common/" : "effect/garden/common_l8888/") + name;
    auto skeleton = velk::SpineCache::getInstance()->getSpine(base + ".skel", base + ".atlas", base + ".png", 1.f);
    skeleton->setPosition(screenCentre());
    skeleton->setTimeScale(2.f);
    skeleton->setSkin(options.get("spineSkin").asString("default"));
    layer->addChild(skeleton);

    // Skip and the animation's end finish it together, once.
    std::weak_ptr<engine::Layer> weakLayer = layer;
    std::weak_ptr<velk::SkeletonNode> weakSkeleton = skeleton;
    // The flag is shared through a pointer because finish is copied into the button and the
    // listener. A bool captured by value would give each copy its own flag, and the completion
    // could run twice.
    auto finished = std::make_shared<bool>(false);
    std::shared_ptr<UIButton> skipButton;
    auto finish = [weakLayer, weakSkeleton, finished, completion]() {
        if (*finished) return;
        *finished = true;
        if (auto s = weakSkeleton.lock()) {
            // Dropped before the removal, so the skeleton cannot report its end and queue finish
            // once more.
            s->setCompleteListener(nullptr);
            s->removeFromParent();
        }
        // Locked before the completion runs and held through it, so the layer is still valid for
        // the removal even if the completion takes it off the scene.
        auto l = weakLayer.lock();
        if (l) l->removeChildByName("skip");
        if (completion) completion();
        // The layer goes after the completion, so whatever the completion puts up at once is in
        // place before the narration's layer disappears.
        if (l) l->removeFromParent();
    };
    // The animation's own event named white sets the moment of the flash: a full white sheet that
    // fades out within half a second. The faded sheet is not removed by itself but goes with the
    // layer.
    skeleton->setEventListener([weakLayer, size](const velk::SkeletonEvent& event) {
        auto l = weakLayer.lock();
        if (!l || event.eventName != "white") return;
        auto white = engine::LayerColor::create({255, 255, 255, 255}, size.width, size.height);
        l->addChild(white, NARRATION_WHITE_Z);
        white->runAction(engine::FadeOut::create(0.5f));
    });
    // The listener must not finish from inside its own call: the next frame does it.
    skeleton->setCompleteListener([weakLayer, finish](const velk::SkeletonEvent&) {
        if (auto l = weakLayer.lock()) l->runAction(engine::CallFunc::create(finish));
    });
    // An animation that could not be set brings no end event. Finish is queued as an action and
    // not called directly, so the skip button below is added first and is then removed with the
    // rest.
    if (!skeleton->setAnimation(0, animation, false)) layer->runAction(engine::CallFunc::create(finish));

    skipButton = utils::createButton("#house_story_icon_2.png", {size.width - 110, size.height - 64}, finish, nullptr);
    skipButton->setName("skip");
    layer->addChild(skipButton, 1);
    auto label = utils::labelParams(Language::getLocalString("Common_skip"), 28.f, engine::Color4B{255, 255, 255, 255});
    label.additionalKerning = 1.f;
    const engine::Size button = skipButton->getMenuItem()->getContentSize();
    // The label is placed within the button: with a width of 200 it stands at 108, a little right
    // of the middle at 100.
    label.x = button.width * 0.54f;
    label.y = button.height * 0.5f;
    skipButton->updateLabel(label);
}

// ---- Cut-ins

void GardenSceneStoryOps::WriteAnimation(const Value& options, Completion completion) {
    const std::string className = options.get("animationStr").asString();
    // The cake cut-in does not hold the story up. Its completion is kept back from the cut-in and
    // run at the end of this method; giving it to both would run it twice.
    const bool cake = className == "CakeAnimation";
    auto cutIn = m_stage.createCutIn(className, cake ? nullptr : completion);
    if (!cutIn) {
        engine::logWarning("GardenSceneStoryOps: no story cut-in named ", className);
        if (completion) completion();
        return;
    }
    cutIn->setPosition(screenCentre());
    if (auto scene = m_stage.sceneNode()) scene->addChild(cutIn);
    // Set for other cut-ins as well as the cake, so removeCakeAnim takes down whichever was added
    // last.
    m_ani = cutIn;
    if (cake) {
        m_stage.raiseCakeFlag();
        if (completion) completion();
    }
}

void GardenSceneStoryOps::removeCakeAnim() {
    if (!m_ani) return;
    m_ani->removeFromParent();
    // Clearing the pointer gives up this object's hold on the node and makes a second call do
    // nothing.
    m_ani = nullptr;
}

// ---- Flying cash

void GardenSceneStoryOps::playCashAnimation(const engine::Vec2& mapPoint) {
    const engine::Size size = engine::Director::getInstance()->getVisibleSize();
    // showResource fills this in when the flight could be made. It stays empty otherwise, which is
    // why it is tested before the call.
    std::function<void()> start;
    showResource({0, size.height - 50}, "cash", 28, [] {}, [] {}, mapPoint, &start);
    if (start) start();
}

// Places the flight and adds it to the scene but does not set it off. The caller gets the start
// function through the last argument and chooses the moment. On failure the result is null and
// that argument is left untouched.
engine::Node::Ptr GardenSceneStoryOps::showResource(const engine::Vec2& target, const std::string& kind, int count,
                                                    Completion firstArrival, Completion everyArrival,
                                                    const engine::Vec2& mapPoint, std::function<void()>* start) {
    auto flight = m_stage.createResourceFlying(target, kind, count, std::move(firstArrival), std::move(everyArrival));
    auto scene = m_stage.sceneNode();
    if (!flight.node || !scene) {
        engine::logWarning("GardenSceneStoryOps: no fly-to-counter effect for ", kind);
        return nullptr;
    }
    // The world point is used as a position inside the scene, which is the same thing as long as
    // the scene node itself is neither moved nor scaled.
    flight.node->setPosition(m_stage.mapPointToWorld(mapPoint));
    scene->addChild(flight.node, 60000);
    if (start) *start = flight.start;
    return flight.node;
}

// ---- Names

void GardenSceneStoryOps::openNameEntry(const std::string& type,
                                        std::function<void(const std::string& name, const Value& close)> onName) {
    // Development: a headless run, which nobody types into, takes the switch's name as if typed.
    if (velk::AppGameConfig::GetIsDebugHotUpdate()) {
        // The configured name comes first; the fixed shop name steps in only when that is empty
        // and QuestPageGo is on. With neither, the normal box opens.
        std::string typed = velk::AppGameConfig::GetGardenNameEntry();
        if (typed.empty() && QuestPageGo::isOn()) typed = QuestPageGo::SHOP_NAME;
        if (!typed.empty()) {
            engine::logInfo("GardenSceneStoryOps: the name entry takes ", typed, " (gardenNameEntry)");
            // The callback runs before this method returns. No box was opened, so it gets an empty
            // close value.
            onName(typed, Value());
            return;
        }
    }
    Value params = Value::table();
    params.set("type", type);
    // The box's answer carries the name and its own close callback. The box is not closed here:
    // the receiver does that once the name is accepted.
    params.set("cb", PopupCallbacks::wrapWithArgument([onName = std::move(onName)](const Value& entry) {
                   onName(entry.get("name").asString(), entry.get("close"));
               }));
    AdministrateFrame::getInstance()->newBox(InputNamePanel::MODULE, m_stage.sceneNode(), params);
}

void GardenSceneStoryOps::updateShopName(Completion completion, const std::string& type) {
    const bool pigName = type == "PigName";
    std::weak_ptr<void> alive = m_alive.handle();
    // The box can be answered after this object is gone, so the handle is checked before anything
    // is called on this.
    openNameEntry(type, [this, alive, pigName, completion](const std::string& name, const Value& close) {
        if (!alive.expired()) sendShopName(name, pigName, close, completion);
    });
}

void GardenSceneStoryOps::sendShopName(const std::string& name, bool pigName, const Value& close,
                                       Completion completion) {
    // A second OK while the first name is on its way would send it again and go on twice.
    if (m_nameInFlight) return;
    std::weak_ptr<void> alive = m_alive.handle();
    // The common end of the confirmed and the queued name. The in-flight flag is cleared before
    // the completion runs, so that a completion which asks for another name is not turned away.
    auto store = [this, alive, name, pigName, close, completion] {
        if (alive.expired()) return;
        m_nameInFlight = false;
        PopupCallbacks::call(close);
        if (pigName) {
            UserData::getInstance().setPigName(name);
        } else {
            UserData::getInstance().setShopName(name);
            showShopName();
        }
        if (completion) completion();
    };
    const SyncCommand command = SyncCommand::updateShopName(name, pigName);
    // The story must not wait for a server that cannot answer: the name is kept and queued.
    auto keepForLater = [store, command, name, pigName](const Value&) {
        // The command is queued without asking whether this object still lives, so the name is not
        // lost when the garden was left meanwhile. The check inside store() guards only the part
        // that uses this.
        UserData::getInstance().addSyncCommand(command);
        // The shop name is also noted as unconfirmed, for checkUnconfirmedShopName to send again.
        // A pig name relies on the queue alone.
        if (!pigName) engine::UserDefault::getInstance()->setStringForKey(UNCONFIRMED_SHOP_NAME_KEY, name);
        store();
    };
    GameServer* server = Game::current().gameServer();
    // A true connection status is handled like a missing server: nothing is sent, and the story
    // goes on with the queued name.
    if (!server || utils::getInternetConnectionStatus()) {
        keepForLater(Value());
        return;
    }
    // Set before the send. If the answer came within that call, setting it afterwards would leave
    // the flag standing and block later names.
    m_nameInFlight = true;
    server->sendQueueableCommand(
        command,
        [store, pigName](const Value&) {
            // The server has this name now. A note left from an earlier try would otherwise be
            // sent again and could bring the old name back.
            if (!pigName) engine::UserDefault::getInstance()->setStringForKey(UNCONFIRMED_SHOP_NAME_KEY, "");
            store();
        },
        [this, alive](const Value& reply) {
            // On a failure reply the box stays open and the completion does not run. Clearing the
            // flag lets the player confirm again: a refused name brings a tip, another error the
            // error box.
            if (alive.expired()) return;
            m_nameInFlight = false;
            if (reply.get("data").get("code").toNumber() == NAME_REFUSED_CODE)
                showTips(Language::getLocalString(NAME_REFUSED_KEY));
            else
                AdministrateFrame::getInstance()->newBox(UnknownErrorBox::MODULE, m_stage.sceneNode(), Value());
        },
        keepForLater);
}

void GardenSceneStoryOps::updatePigName(Completion completion) {
    // Unlike updateShopName with the same type, this stores the name and goes on at once; no
    // command is sent from here, so the in-flight flag plays no part.
    openNameEntry("PigName", [completion](const std::string& name, const Value& close) {
        UserData::getInstance().setPigName(name);
        PopupCallbacks::call(close);
        if (completion) completion();
    });
}

void GardenSceneStoryOps::updateUserName(Completion completion) {
    openNameEntry("UserName", [completion](const std::string& name, const Value& close) {
        UserData::getInstance().setUserName(Value(name));
        PopupCallbacks::call(close);
        if (completion) completion();
    });
}

void GardenSceneStoryOps::showShopNameOnSign() {
    // The sign's label may not exist yet, and then nothing is written. The text comes from the
    // user data, so a new name must be stored there before this is called.
    auto label = ElementManager::getInstance()->getElementLabel(SHOP_SIGN_ID);
    if (!label) return;
    label->setString(UserData::getInstance().getShopName());
    // Tilt and offset are set as fixed values and not added to the old ones, so repeated calls
    // leave the label in the same place.
    label->setRotation(-23.f);
    label->setPosition(0, -80);
}

void GardenSceneStoryOps::checkUnconfirmedShopName() {
    const std::string name = engine::UserDefault::getInstance()->getStringForKey(UNCONFIRMED_SHOP_NAME_KEY, "");
    GameServer* server = Game::current().gameServer();
    // With no note there is nothing to ask. Without a server or a connection the note stays for a
    // later check.
    if (name.empty() || !server || utils::getInternetConnectionStatus()) return;
    std::weak_ptr<void> alive = m_alive.handle();
    // Clearing the note ends the repeated sending. It needs nothing from this object, so the
    // success path can run after the object is gone.
    auto settled = [] { engine::UserDefault::getInstance()->setStringForKey(UNCONFIRMED_SHOP_NAME_KEY, ""); };
    server->sendQueueableCommand(
        SyncCommand::updateShopName(name, false), [settled](const Value&) { settled(); },
        [this, alive, settled](const Value& reply) {
            // Leaving here without settled() keeps the note, so the name is sent again at a later
            // check.
            if (alive.expired()) return;
            // A story that started meanwhile keeps the name entry for the next garden entry.
            auto* story = BirdActionManager::getInstance();
            if (story && story->isInStory()) return;
            // Cleared before a new entry is opened, because that entry may write the same key.
            // Other error codes clear it too but do not ask the player again.
            settled();
            if (reply.get("data").get("code").toNumber() == NAME_REFUSED_CODE) {
                showTips(Language::getLocalString(NAME_REFUSED_KEY));
                updateShopName(nullptr);
            }
        },
        [](const Value&) {});
}

void GardenSceneStoryOps::unlockFogArea(int) {}

// ---- UI around stories

void GardenSceneStoryOps::hideUIWhenStoryPlayStart() {
    // The nodes are hidden and not removed, so they keep their state. What is hidden or switched
    // off here must be brought back in showUIWhenStoryPlayEnd.
    setVisible(m_stage.uiLayer(), false);
    setVisible(m_stage.mapUi(), false);
    setVisible(m_stage.friendsStrip(), false);
    m_stage.setScrollTouchEnabled(false);
}

void GardenSceneStoryOps::showUIWhenStoryPlayEnd() {
    if (!m_stage.isScrollTouchEnabled()) m_stage.setScrollTouchEnabled(true);
    setVisible(m_stage.uiLayer(), true);
    setVisible(m_stage.mapUi(), true);
    setVisible(m_stage.friendsStrip(), true);
}

void GardenSceneStoryOps::hideUIWhenPopupview() {
    // A popup hides less than a story does: the friends strip and map scrolling are left as they
    // are.
    setVisible(m_stage.uiLayer(), false);
    setVisible(m_stage.mapUi(), false);
}

void GardenSceneStoryOps::clearAllTalkBubble() {
    // Works on the world that is current at the time of the call; without one there is nothing to
    // clear.
    if (auto* world = GardenWorld::current()) world->characters().clearAllTalkBubble();
}

// ---- Tips

void GardenSceneStoryOps::showTips(const std::string& text) {
    auto scene = m_stage.sceneNode();
    if (text.empty() || !scene) return;
    const engine::Vec2 centre = screenCentre();
    // The tip starts 70 below the centre and rises by 200, so it ends 130 above it. The scene is
    // passed along as the parent, so no addChild follows.
    auto params = utils::labelParams(text, 40.f, std::nullopt, {centre.x, centre.y - 70}, scene);
    params.outline_color = TIP_OUTLINE;
    params.outline_size = 3;
    params.z = TIPS_Z;
    auto label = utils::createLabel(params);
    label->setName("tip");
    label->setOpacity(0);
    // Fading and rising end together: 0.75 s in, 0.375 s of rest and 0.375 s out make the 1.5 s of
    // the move. The label is removed after that, when it is already invisible.
    label->runAction(engine::Sequence::create({
        engine::Spawn::create({engine::Sequence::create({engine::FadeTo::create(0.75f, 255), engine::DelayTime::create(0.375f),
                                                         engine::FadeTo::create(0.375f, 0)}),
                               engine::MoveBy::create(1.5f, {0, 200})}),
        engine::RemoveSelf::create(),
    }));
}

}  // namespace app
