#include "engine/ui/EditBox.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "engine/nodes/DrawNode.h"
#include "engine/input/EventDispatcher.h"
#include "engine/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/input/SdlInput.h"
#include "engine/Utf8.h"
#include "tests/support/engine/EngineTest.h"
#include "tests/support/engine/Input.h"

using namespace engine;
using testing_support::drag;
using testing_support::pressBack;
using testing_support::tapNode;
using testing_support::tapPoint;

namespace {

using Log = std::vector<std::string>;

// "花" and "园" are three bytes each, "🌸" four.
const std::string kFlower = "\xE8\x8A\xB1";
const std::string kGarden = "\xE5\x9B\xAD";
const std::string kBlossom = "\xF0\x9F\x8C\xB8";

std::string name(EditBox::EventType type) {
    switch (type) {
        case EditBox::EventType::BEGAN: return "began";
        case EditBox::EventType::CHANGED: return "changed";
        case EditBox::EventType::ENDED: return "ended";
        case EditBox::EventType::RETURN: return "return";
    }
    return "?";
}

class RecordingDelegate : public EditBoxDelegate {
public:
    explicit RecordingDelegate(Log& log) : m_log(log) {}
    void editBoxEditingDidBegin(EditBox* box) override { m_log.push_back("d began " + box->getName()); }
    void editBoxTextChanged(EditBox*, const std::string& text) override { m_log.push_back("d changed " + text); }
    void editBoxEditingDidEndWithAction(EditBox*, EndAction action) override {
        m_log.push_back(action == EndAction::RETURN ? "d ended return" : "d ended unknown");
    }
    void editBoxReturn(EditBox*) override { m_log.push_back("d return"); }

private:
    Log& m_log;
};

class EditBoxTest : public testing_support::EngineTest {
protected:
    void SetUp() override {
        EngineTest::SetUp();
        EditBox::setTextInputHook([this] { log.push_back("input on"); }, [this] { log.push_back("input off"); });
    }
    void TearDown() override {
        EditBox::setTextInputHook({}, {});
        EngineTest::TearDown();
    }

    /// A 300 x 60 box named `boxName` centred at `position`, whose events go to the log.
    std::shared_ptr<EditBox> addBox(const std::string& boxName, Vec2 position = {400, 300}) {
        auto box = EditBox::create({300, 60}, Scale9Sprite::create());
        box->setName(boxName);
        box->setPosition(position);
        box->setEventCallback(
            [this](EditBox::EventType type, EditBox* b) { log.push_back(b->getName() + " " + name(type)); });
        scene->addChild(box);
        return box;
    }

    /// A box that is editing, with an empty log.
    std::shared_ptr<EditBox> editingBox() {
        auto box = addBox("box");
        box->openKeyboard();
        log.clear();
        return box;
    }

    EventDispatcher& events() { return *director->getEventDispatcher(); }

    Log log;
};

}  // namespace

TEST_F(EditBoxTest, MaxLengthCountsCharactersAndCutsBetweenThem) {
    auto box = editingBox();
    box->setMaxLength(4);
    box->insertText(kFlower + kGarden + "ab" + kBlossom);  // five characters, fifteen bytes
    EXPECT_EQ(box->getText(), kFlower + kGarden + "ab");
    EXPECT_EQ(box->getTextLength(), 4u);
    EXPECT_EQ(log, (Log{"box changed"}));

    log.clear();
    box->insertText(kBlossom);  // full: nothing changes, nothing is told
    EXPECT_EQ(box->getText(), kFlower + kGarden + "ab");
    EXPECT_TRUE(log.empty());

    box->setText(kBlossom + kBlossom + kBlossom + kBlossom + kFlower);
    EXPECT_EQ(box->getText(), kBlossom + kBlossom + kBlossom + kBlossom);
    box->setMaxLength(2);  // a lower limit cuts the text already there
    EXPECT_EQ(box->getText(), kBlossom + kBlossom);
    EXPECT_TRUE(log.empty()) << "setText and setMaxLength call nothing back";
    box->setMaxLength(0);  // no limit
    box->insertText(kFlower + kFlower + kFlower);
    EXPECT_EQ(box->getTextLength(), 5u);
}

TEST_F(EditBoxTest, BackspaceRemovesOneWholeCharacter) {
    auto box = editingBox();
    box->insertText("a" + kFlower + kBlossom);
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "a" + kFlower);
    box->deleteBackward();
    EXPECT_EQ(box->getText(), "a");
    box->deleteBackward();
    box->deleteBackward();  // empty already: no change to tell
    EXPECT_EQ(box->getText(), "");
    EXPECT_EQ(log, (Log{"box changed", "box changed", "box changed", "box changed"}));

    // The Backspace key does the same, and only for the box that edits.
    box->insertText(kGarden + kGarden);
    auto idle = addBox("idle", {400, 100});
    idle->setText(kFlower);
    events().handleKey(KeyCode::Backspace, true);
    EXPECT_EQ(box->getText(), kGarden);
    EXPECT_EQ(idle->getText(), kFlower);
}

TEST_F(EditBoxTest, InputModesKeepOnlyTheCharactersTheyAllow) {
    struct Case {
        EditBox::InputMode mode;
        std::string typed, expected;
    };
    const std::vector<Case> cases = {
        {EditBox::InputMode::NUMERIC, "12a3.4-" + kFlower + "5", "12345"},
        {EditBox::InputMode::DECIMAL, "1.2.3a", "1.23"},
        {EditBox::InputMode::PHONE_NUMBER, "+1 (555) 12-3x#*", "+1 (555) 12-3#*"},
        {EditBox::InputMode::ANY, "aB " + kFlower + "!", "aB " + kFlower + "!"},
        {EditBox::InputMode::EMAIL_ADDRESS, "ann@garden.example", "ann@garden.example"},
        {EditBox::InputMode::SINGLE_LINE, "a\tb\x7F" "c", "abc"},  // control characters never enter
        {EditBox::InputMode::ANY, "a\xE8\x8A" "b\xFF", "ab"},      // nor bytes that start no character
    };
    auto box = editingBox();
    for (const auto& c : cases) {
        box->setText("");
        box->setInputMode(c.mode);
        box->insertText(c.typed);
        EXPECT_EQ(box->getText(), c.expected) << c.typed;
    }

    // A second point is refused against the text already there, typed one key at a time too.
    box->setText("");
    box->setInputMode(EditBox::InputMode::DECIMAL);
    for (const char* key : {"3", ".", "1", ".", "4"}) box->insertText(key);
    EXPECT_EQ(box->getText(), "3.14");
}

TEST_F(EditBoxTest, InputFlagsShowBulletsOrChangeTheCaseOfTypedLetters) {
    struct Case {
        EditBox::InputFlag flag;
        std::string typed, expected;
    };
    const std::vector<Case> cases = {
        {EditBox::InputFlag::NONE, "hello World", "hello World"},
        {EditBox::InputFlag::INITIAL_CAPS_WORD, "hello big world", "Hello Big World"},
        {EditBox::InputFlag::INITIAL_CAPS_SENTENCE, "hi. there ok? yes", "Hi. There ok? Yes"},
        {EditBox::InputFlag::INITIAL_CAPS_ALL_CHARACTERS, "abc1" + kFlower, "ABC1" + kFlower},
        {EditBox::InputFlag::LOWERCASE_ALL_CHARACTERS, "ABc", "abc"},
    };
    auto box = editingBox();
    for (const auto& c : cases) {
        box->setText("");
        box->setInputFlag(c.flag);
        for (const auto& ch : utf8::split(c.typed)) box->insertText(ch);  // key by key
        EXPECT_EQ(box->getText(), c.expected) << c.typed;
        EXPECT_EQ(box->getTextLabel()->getString(), c.expected);
    }

    box->setInputFlag(EditBox::InputFlag::PASSWORD);
    box->setText("pa" + kFlower);
    EXPECT_EQ(box->getText(), "pa" + kFlower);
    const std::string bullet = EditBox::PASSWORD_BULLET;
    EXPECT_EQ(box->getTextLabel()->getString(), bullet + bullet + bullet);
    box->deleteBackward();
    EXPECT_EQ(box->getTextLabel()->getString(), bullet + bullet);
}

TEST_F(EditBoxTest, ThePlaceholderShowsOnlyWhileTheTextIsEmpty) {
    auto box = addBox("box");
    box->setPlaceHolder("Your name");
    box->setPlaceholderFontColor(Color3B(200, 0, 0));
    EXPECT_EQ(box->getPlaceholderLabel()->getString(), "Your name");
    EXPECT_EQ(box->getPlaceholderFontColor().r, 200);
    EXPECT_TRUE(box->isPlaceholderShown());

    box->setText("Ann");
    EXPECT_FALSE(box->isPlaceholderShown());
    box->openKeyboard();
    for (int i = 0; i < 2; ++i) box->deleteBackward();
    EXPECT_FALSE(box->isPlaceholderShown());
    box->deleteBackward();
    EXPECT_TRUE(box->isPlaceholderShown()) << "shown again while editing once empty";
    box->insertText("B");
    EXPECT_FALSE(box->isPlaceholderShown());
}

TEST_F(EditBoxTest, CallbacksComeInOrderToTheDelegateThenTheCallback) {
    auto box = addBox("box");
    auto delegate = std::make_shared<RecordingDelegate>(log);
    box->setDelegate(delegate);

    box->openKeyboard();
    box->insertText("ab");
    box->deleteBackward();
    box->sendReturn();
    EXPECT_EQ(log, (Log{"input on", "d began box", "box began", "d changed ab", "box changed", "d changed a",
                        "box changed", "input off", "d ended return", "box ended", "d return", "box return"}));

    // Closed by code: ended without return. Typing outside editing changes nothing.
    log.clear();
    box->openKeyboard();
    box->closeKeyboard();
    box->insertText("x");
    box->deleteBackward();
    box->sendReturn();
    EXPECT_EQ(log, (Log{"input on", "d began box", "box began", "input off", "d ended unknown", "box ended"}));
    EXPECT_EQ(box->getText(), "a");

    // A line feed in typed text ends editing as Enter does; what follows it is dropped.
    log.clear();
    delegate.reset();  // a delegate that is gone is not called
    box->openKeyboard();
    box->insertText("b\nc");
    EXPECT_EQ(box->getText(), "ab");
    EXPECT_EQ(log, (Log{"input on", "box began", "box changed", "input off", "box ended", "box return"}));
}

TEST_F(EditBoxTest, ATapOpensEditingAndAnotherBoxsTapMovesIt) {
    auto a = addBox("a", {400, 300});
    auto b = addBox("b", {400, 150});
    EXPECT_TRUE(tapNode(*a));
    EXPECT_TRUE(a->isEditing());
    EXPECT_EQ(EditBox::getEditingBox(), a);

    EXPECT_TRUE(tapNode(*b));
    EXPECT_FALSE(a->isEditing());
    EXPECT_TRUE(b->isEditing());
    // The keyboard stays up while editing moves: no off and on between the boxes.
    EXPECT_EQ(log, (Log{"input on", "a began", "a ended", "b began"}));

    // Typed text goes to the editing box only.
    events().dispatchCustomEvent(TEXT_INPUT_EVENT, "hi");
    EXPECT_EQ(b->getText(), "hi");
    EXPECT_EQ(a->getText(), "");

    log.clear();
    events().handleKey(KeyCode::Enter, true);
    EXPECT_EQ(log, (Log{"input off", "b ended", "b return"}));
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);

    // A drag that leaves the box is no tap; a tap elsewhere ends editing.
    log.clear();
    drag(a->convertToWorldSpace({150, 30}), {1000, 700});
    EXPECT_FALSE(a->isEditing());
    a->openKeyboard();
    log.clear();
    EXPECT_FALSE(tapPoint({1000, 700}));
    EXPECT_EQ(log, (Log{"input off", "a ended"}));

    // A hidden box takes no taps.
    log.clear();
    a->setVisible(false);
    tapNode(*a);
    EXPECT_TRUE(log.empty());
}

TEST_F(EditBoxTest, TheBackKeyClosesEditingAndIsKeptFromTheGame) {
    Log gameKeys;
    auto game = Node::create();
    scene->addChild(game, -1);
    auto keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [&](KeyCode, Event*) { gameKeys.push_back("down"); };
    keys->onKeyReleased = [&](KeyCode, Event*) { gameKeys.push_back("up"); };
    events().addEventListenerWithSceneGraphPriority(keys, game.get());

    auto box = editingBox();
    pressBack();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(log, (Log{"input off", "box ended"}));
    EXPECT_TRUE(gameKeys.empty()) << "neither the press nor its release";

    pressBack();  // not editing: the game hears it
    EXPECT_EQ(gameKeys, (Log{"down", "up"}));
}

TEST_F(EditBoxTest, LeavingTheTreeEndsEditingAndACallbackMayRemoveTheBox) {
    auto box = editingBox();
    box->removeFromParent();
    EXPECT_FALSE(box->isEditing());
    EXPECT_EQ(log, (Log{"input off", "box ended"}));

    log.clear();
    {
        LogCapture warnings;
        box->openKeyboard();  // not in the running scene: refused
        EXPECT_TRUE(warnings.contains("EditBox 'box': cannot edit while not in the running scene"));
    }
    EXPECT_FALSE(box->isEditing());
    EXPECT_TRUE(log.empty());

    // The popup closes on return: the box is removed, and freed, from inside its own callback.
    std::weak_ptr<EditBox> weak;
    {
        auto closing = addBox("closing");
        closing->setEventCallback([](EditBox::EventType type, EditBox* b) {
            if (type == EditBox::EventType::RETURN) b->removeFromParent();
        });
        weak = closing;
        closing->openKeyboard();
    }
    events().handleKey(KeyCode::Enter, true);
    events().handleKey(KeyCode::Enter, false);
    EXPECT_TRUE(weak.expired());
    EXPECT_EQ(EditBox::getEditingBox(), nullptr);
    EXPECT_EQ(log.back(), "input off");
}

TEST_F(EditBoxTest, TheCaretBlinksAtTheEndOfTheTextWhileEditing) {
    auto box = addBox("box");
    const auto& caret = box->getCaret();
    EXPECT_FALSE(caret->isVisible());
    box->openKeyboard();
    EXPECT_TRUE(caret->isVisible());
    step(0.49f);
    EXPECT_TRUE(caret->isVisible());
    step(0.02f);
    EXPECT_FALSE(caret->isVisible());

    // A text wider than the box keeps its end, where the caret is, in view.
    box->insertText(std::string(80, 'w'));
    const auto& label = box->getTextLabel();
    ASSERT_GT(label->getContentSize().width, 300.f);
    float labelRight = label->getBoundingBox().getMaxX();
    EXPECT_LE(labelRight, 300.f);
    EXPECT_GT(labelRight, 280.f);
    EXPECT_NEAR(caret->getPositionX(), labelRight, 0.01f);

    box->closeKeyboard();
    EXPECT_FALSE(caret->isVisible());
    step(1.f);
    EXPECT_FALSE(caret->isVisible());
    EXPECT_FLOAT_EQ(label->getBoundingBox().getMinX(), 8.f) << "the start shows when not editing";
}

TEST_F(EditBoxTest, AHookInstalledWhileABoxEditsStartsAtOnce) {
    auto box = editingBox();
    Log second;
    EditBox::setTextInputHook([&] { second.push_back("on"); }, [&] { second.push_back("off"); });
    EXPECT_EQ(second, (Log{"on"}));
    box->closeKeyboard();
    EXPECT_EQ(second, (Log{"on", "off"}));
    EXPECT_EQ(log, (Log{"box ended"})) << "the old hook is not called any more";
}

#include <algorithm>
#include <chrono>

namespace {
// Seconds to type `count` characters one at a time, then delete them, into `box`.
double secondsToTypeAndDelete(EditBox& box, int count) {
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < count; ++i) box.insertText(i % 7 == 0 ? "." : i % 7 == 1 ? " " : "a");
    for (int i = 0; i < count; ++i) box.deleteBackward();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

// The fastest of a few runs: a busy machine only ever makes a run slower.
double fastestToTypeAndDelete(EditBox& box, int count) {
    double fastest = secondsToTypeAndDelete(box, count);
    for (int run = 1; run < 3; ++run) fastest = std::min(fastest, secondsToTypeAndDelete(box, count));
    return fastest;
}
}  // namespace

// Each keystroke once copied and measured the whole text: typing into a long text was
// quadratic. Now a keystroke costs the same at any length (generous bound: no flakes).
TEST_F(EditBoxTest, TypingCostsTheSameIntoALongTextAsIntoAShortOne) {
    auto shortBox = editingBox();
    shortBox->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    double shortTime = fastestToTypeAndDelete(*shortBox, 2000);

    auto longBox = editingBox();
    longBox->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    longBox->setText(std::string(400000, 'x'));
    longBox->openKeyboard();
    double longTime = fastestToTypeAndDelete(*longBox, 2000);
    EXPECT_LT(longTime, 10 * shortTime + 0.05) << "short " << shortTime << " s, long " << longTime << " s";
    EXPECT_EQ(longBox->getTextLength(), 400000u);

    // A full box does no work for what it cannot take, however much is pasted.
    longBox->setMaxLength(400000);
    auto start = std::chrono::steady_clock::now();
    for (int i = 0; i < 100; ++i) longBox->insertText(std::string(100000, 'y'));
    EXPECT_LT(std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count(), 0.5);
    EXPECT_EQ(longBox->getText(), std::string(400000, 'x'));
}

TEST_F(EditBoxTest, SentenceCapitalsFollowTheTextAcrossTypingAndDeleting) {
    auto box = editingBox();
    box->setInputFlag(EditBox::InputFlag::INITIAL_CAPS_SENTENCE);
    for (const char* typed : {"h", "i", ".", " ", " ", "t", "o"}) box->insertText(typed);
    EXPECT_EQ(box->getText(), "Hi.  To");
    for (int i = 0; i < 4; ++i) box->deleteBackward();  // back to "Hi."
    box->insertText(" y");
    EXPECT_EQ(box->getText(), "Hi. Y");
    box->deleteBackward();
    box->deleteBackward();
    box->deleteBackward();  // "Hi"
    box->insertText(" w");
    EXPECT_EQ(box->getText(), "Hi w");
    EXPECT_EQ(box->getTextLabel()->getString(), "Hi w");
}
