/*
 * Turns touch, text and key events into edits of one line of UTF-8 text, shown by two labels and a
 * caret inside a clipping node. Process-wide state names the one box that edits and decides when
 * the text input hooks run. Typed text is filtered and appended, the cached length and sentence
 * state follow it, and the labels are marked stale until the next visit or label query lays them
 * out. Editing state is settled before the delegate and event callback run, because they may open,
 * close or remove boxes.
 */
#include "engine/ui/EditBox.h"

#include <algorithm>
#include <bitset>
#include <limits>

#include "engine/nodes/ClippingRectangleNode.h"
#include "engine/Director.h"
#include "engine/nodes/DrawNode.h"
#include "engine/ErrorBoundary.h"
#include "engine/input/EventDispatcher.h"
#include "engine/input/EventListener.h"
#include "engine/Log.h"
#include "engine/nodes/Scale9Sprite.h"
#include "engine/input/SdlInput.h"
#include "engine/Utf8.h"

namespace engine {
namespace {

constexpr float PADDING = 8.f;         // between the box's edge and the text
constexpr float CARET_WIDTH = 2.f;
constexpr float CARET_BLINK_SEC = 0.5f;
const char* const CARET_TIMER = "edit_box_caret";

// Which box edits, process-wide: there is one keyboard. Main thread only.
struct EditingState {
    std::weak_ptr<EditBox> box;
    const EditBox* raw = nullptr;  // the same box, for its destructor (the weak handle is dead by then)
    // Kept up to date even with no hook installed, so that start and stop alternate and neither
    // runs twice in a row.
    bool textInputOn = false;
    std::function<void()> start;
    std::function<void()> stop;
};

EditingState& editing() {
    static EditingState state;
    return state;
}

// The flag is set before the hook runs, so a nested call returns at once. When one box takes over
// from another the flag is still true and the hook is not run again.
void startTextInput() {
    auto& state = editing();
    if (state.textInputOn) return;
    state.textInputOn = true;
    if (state.start) guardedCall("edit box text input start", state.start);
}

// Does nothing while `raw` names a box, so callers that end editing must clear `raw` first.
void stopTextInputIfIdle() {
    auto& state = editing();
    if (!state.textInputOn || state.raw) return;
    state.textInputOn = false;
    if (state.stop) guardedCall("edit box text input stop", state.stop);
}

// The character that starts at `pos` (a stray byte alone), moving `pos` past it.
std::string nextCharacter(std::string_view text, size_t& pos) {
    // Needs `pos` inside the text, as the byte there is read unchecked. The cap keeps a sequence
    // cut off at the end within bounds: 3 bytes announced with 2 left gives 2.
    size_t n = std::min(utf8::charLength(static_cast<unsigned char>(text[pos])), text.size() - pos);
    std::string ch(utf8::substr(text.substr(pos, n), 0, 1));
    pos += ch.size();
    return ch;
}

// The last character of `text` ("" when empty), found from the end: at most four bytes are read.
std::string lastCharacter(std::string_view text) {
    // Tries the longest tail first and takes the first that counts as one character. For "a"
    // followed by a 3-byte character, the 4-byte tail counts two and the 3-byte tail counts one,
    // so that tail is returned.
    for (size_t n = std::min<size_t>(4, text.size()); n > 1; --n) {
        std::string_view tail = text.substr(text.size() - n);
        if (utf8::length(tail) == 1) return std::string(tail);
    }
    return std::string(text.substr(text.size() - std::min<size_t>(1, text.size())));
}

bool isDigit(const std::string& ch) { return ch.size() == 1 && ch[0] >= '0' && ch[0] <= '9'; }

// The size test keeps a multi-byte character from being judged by its first byte, so a case change
// only ever rewrites a whole one-byte character.
bool isAsciiLower(const std::string& ch) { return ch.size() == 1 && ch[0] >= 'a' && ch[0] <= 'z'; }
bool isAsciiUpper(const std::string& ch) { return ch.size() == 1 && ch[0] >= 'A' && ch[0] <= 'Z'; }

// Control characters and bytes that start no valid character never enter the text:
// it stays one line of valid UTF-8 whatever the platform sends.
bool isPrintable(const std::string& ch) {
    // A single byte must lie in 0x20..0x7E; a lone byte from 0x80 up is part of no complete
    // character and is refused.
    if (ch.size() == 1) {
        auto c = static_cast<unsigned char>(ch[0]);
        return c >= 0x20 && c != 0x7F && c < 0x80;
    }
    // U+FFFD marks a sequence that did not decode. The second test still lets that character
    // through when it was typed as its own three bytes.
    return utf8::decode(ch) != U"\uFFFD" || ch == "\xEF\xBF\xBD";
}

// Compares the end of the name, in all lower or all upper case only; a name with any other ending
// is taken as a system font name.
bool isFontFile(const std::string& name) {
    auto endsWith = [&](const char* ext) {
        std::string e(ext);
        return name.size() >= e.size() && name.compare(name.size() - e.size(), e.size(), e) == 0;
    };
    return endsWith(".ttf") || endsWith(".otf") || endsWith(".TTF") || endsWith(".OTF");
}

void applyFont(Label& label, const std::string& fontName, float fontSize) {
    if (isFontFile(fontName)) {
        // Starts from the label's current config so that the fields not set here keep their
        // values.
        TTFConfig config = label.getTTFConfig();
        config.fontFilePath = fontName;
        config.fontSize = fontSize;
        label.setTTFConfig(config);
    } else {
        label.setSystemFontName(fontName);
        label.setSystemFontSize(fontSize);
    }
}

}  // namespace

std::shared_ptr<EditBox> EditBox::create(const Size& size, const std::string& backgroundImage) {
    return create(size, backgroundImage.empty() ? nullptr : Scale9Sprite::create(backgroundImage));
}

std::shared_ptr<EditBox> EditBox::create(const Size& size, const std::shared_ptr<Scale9Sprite>& background) {
    auto box = std::make_shared<EditBox>();
    // Runs after make_shared because build() registers listeners through shared_from_this(), which
    // needs a shared_ptr that already owns the box.
    box->build(size, background);
    return box;
}

EditBox::EditBox() {
    useOwnVisit();
    setAnchorPoint({0.5f, 0.5f});
}

// A box destroyed while editing ends it silently: the shared state is cleared and text input
// stops, but no ENDED is sent.
EditBox::~EditBox() {
    auto& state = editing();
    if (state.raw == this) {
        state.raw = nullptr;
        state.box.reset();
        stopTextInputIfIdle();
    }
}

void EditBox::build(const Size& size, const std::shared_ptr<Scale9Sprite>& background) {
    m_background = background;
    if (m_background) {
        if (m_background->getParent()) {
            logWarning("EditBox: the background already has a parent; the box has none");
            // Dropping the handle also keeps setContentSize() from resizing a node that belongs to
            // another parent.
            m_background.reset();
        } else {
            m_background->setAnchorPoint({0, 0});
            addChild(m_background, -1);
        }
    }
    m_clip = ClippingRectangleNode::create();
    addChild(m_clip);

    m_textLabel = Label::createWithSystemFont("", "", DEFAULT_FONT_SIZE);
    m_placeholderLabel = Label::createWithSystemFont("", "", DEFAULT_FONT_SIZE);
    m_placeholderLabel->setTextColor(Color4B(166, 166, 166, 255));
    m_clip->addChild(m_placeholderLabel);
    m_clip->addChild(m_textLabel);

    m_caret = DrawNode::create();
    m_caret->setVisible(false);
    m_clip->addChild(m_caret);

    // Comes after the labels and the caret exist, since it sizes the clip and lays them out;
    // layoutText() returns early without them.
    setContentSize(size);
    registerListeners();
}

void EditBox::registerListeners() {
    auto* events = Director::getInstance()->getEventDispatcher();
    // The listeners are members of the box, so a strong handle in their callbacks would form a
    // cycle and the box would never be freed.
    std::weak_ptr<EditBox> weak = std::static_pointer_cast<EditBox>(shared_from_this());

    m_touchListener = EventListenerTouchOneByOne::create();
    m_touchListener->setSwallowTouches(true);
    m_touchListener->onTouchBegan = [weak](Touch* touch, Event*) {
        auto box = weak.lock();
        if (!box) return false;
        // Claims the touch but opens nothing yet; the keyboard opens only if the release is inside
        // the box too.
        if (box->hitTest(touch->getLocation())) return true;
        box->closeKeyboard();  // a tap elsewhere; the touch goes on to whatever is there
        return false;
    };
    m_touchListener->onTouchEnded = [weak](Touch* touch, Event*) {
        auto box = weak.lock();
        if (box && box->hitTest(touch->getLocation())) box->openKeyboard();
    };
    events->addEventListenerWithSceneGraphPriority(m_touchListener, this);

    m_textListener = EventListenerCustom::create(TEXT_INPUT_EVENT, [weak](EventCustom* event) {
        auto box = weak.lock();
        // Each box listens for this event, so the check lets only the editing one take the text.
        if (box && box->isEditing()) box->insertText(event->getData());
    });
    events->addEventListenerWithSceneGraphPriority(m_textListener, this);

    // Keys the editing box uses are kept from the game, their release too: the back key
    // that closes the keyboard must not also close the popup under it.
    auto consumed = std::make_shared<std::bitset<16>>();
    m_keyListener = EventListenerKeyboard::create();
    // The press and release callbacks share `consumed`, which must outlast the editing state:
    // Enter and Back end editing before their release arrives.
    m_keyListener->onKeyPressed = [weak, consumed](KeyCode key, Event* event) {
        auto box = weak.lock();
        if (!box || !box->isEditing()) return;
        switch (key) {
            case KeyCode::Backspace: box->deleteBackward(); break;
            case KeyCode::Enter: box->sendReturn(); break;
            case KeyCode::Back: box->closeKeyboard(); break;
            default: return;
        }
        consumed->set(static_cast<size_t>(key));
        event->stopPropagation();
    };
    m_keyListener->onKeyReleased = [consumed](KeyCode key, Event* event) {
        // Does not ask whether the box still edits, only whether it took the press. bitset throws
        // std::out_of_range for an index of 16 or more, so key codes must stay below 16.
        if (!consumed->test(static_cast<size_t>(key))) return;
        consumed->reset(static_cast<size_t>(key));
        event->stopPropagation();
    };
    events->addEventListenerWithSceneGraphPriority(m_keyListener, this);
}

// ---- text

void EditBox::setText(const std::string& text) {
    // Only the length limit applies to text set by code. Input mode and case flags act on typed
    // text, so a NUMERIC box keeps "abc" given here.
    assignText(cutToMaxLength(text));
    refresh();
}

// The length and sentence state are derived from the text and must change with it; room() and
// filterTyped() rely on them without rescanning.
void EditBox::assignText(std::string text) {
    m_text = std::move(text);
    m_textLength = utf8::length(m_text);
    m_sentenceEnded = endsSentence(m_text);
}

bool EditBox::endsSentence(std::string_view text) {
    // Empty or all-space text gives npos and counts as ended, so the first letter typed can be
    // capitalised. "Hi. " is ended, "Hi, " is not.
    size_t end = text.find_last_not_of(' ');
    return end == std::string_view::npos || text[end] == '.' || text[end] == '!' || text[end] == '?';
}

size_t EditBox::getTextLength() const { return m_textLength; }

std::string EditBox::getDisplayedText() const {
    if (m_inputFlag != InputFlag::PASSWORD) return m_text;
    std::string bullets;
    for (size_t i = 0, n = utf8::length(m_text); i < n; ++i) bullets += PASSWORD_BULLET;
    return bullets;
}

void EditBox::setFont(const std::string& fontName, float fontSize) {
    applyFont(*m_textLabel, fontName, fontSize);
    layoutText();
}

void EditBox::setFontName(const std::string& fontName) { setFont(fontName, m_textLabel->getTTFConfig().fontSize); }

void EditBox::setFontSize(float fontSize) { setFont(m_textLabel->getTTFConfig().fontFilePath, fontSize); }

void EditBox::setFontColor(const Color4B& color) {
    m_textLabel->setTextColor(color);
    layoutText();  // the caret takes the text's colour
}

const Color4B& EditBox::getFontColor() const { return m_textLabel->getTextColor(); }

void EditBox::setTextHorizontalAlignment(TextHAlignment alignment) {
    m_alignment = alignment;
    layoutText();
}

void EditBox::setPlaceHolder(const std::string& text) {
    m_placeholderLabel->setString(text);
    layoutText();
}

const std::string& EditBox::getPlaceHolder() const { return m_placeholderLabel->getString(); }

void EditBox::setPlaceholderFont(const std::string& fontName, float fontSize) {
    applyFont(*m_placeholderLabel, fontName, fontSize);
    layoutText();
}

void EditBox::setPlaceholderFontName(const std::string& fontName) {
    setPlaceholderFont(fontName, m_placeholderLabel->getTTFConfig().fontSize);
}

void EditBox::setPlaceholderFontSize(float fontSize) {
    setPlaceholderFont(m_placeholderLabel->getTTFConfig().fontFilePath, fontSize);
}

// Needs no new layout, unlike the text colour: the size is unchanged and the caret does not use
// this colour.
void EditBox::setPlaceholderFontColor(const Color4B& color) { m_placeholderLabel->setTextColor(color); }

const Color4B& EditBox::getPlaceholderFontColor() const { return m_placeholderLabel->getTextColor(); }

bool EditBox::isPlaceholderShown() const {
    // Visibility is updated only in refresh(), so after typing the label could still hold the old
    // answer.
    refreshIfStale();
    return m_placeholderLabel->isVisible();
}

void EditBox::setMaxLength(int maxLength) {
    m_maxLength = std::max(0, maxLength);
    // Passing the member itself works because cutToMaxLength() returns a new string before m_text
    // is overwritten.
    setText(m_text);
}

// Refreshes because PASSWORD changes what the label shows; text already entered keeps its letter
// case.
void EditBox::setInputFlag(InputFlag flag) {
    m_inputFlag = flag;
    refresh();
}

std::string EditBox::cutToMaxLength(const std::string& text) const {
    if (m_maxLength <= 0) return text;
    return utf8::substr(text, 0, static_cast<size_t>(m_maxLength));
}

size_t EditBox::room() const {
    if (m_maxLength <= 0) return std::numeric_limits<size_t>::max();
    size_t max = static_cast<size_t>(m_maxLength);
    // The comparison keeps the unsigned subtraction from wrapping. With a maximum of 10 and 7
    // characters present, 3 may still be typed.
    return m_textLength >= max ? 0 : max - m_textLength;
}

std::string EditBox::filterTyped(const std::string& typed, size_t room, size_t& count) const {
    std::string accepted;
    count = 0;
    // Starts from the text already in the box, so a decimal point is accepted once overall: typing
    // ".7" after "12.5" adds only "7".
    bool hasPoint = m_inputMode == InputMode::DECIMAL && m_text.find('.') != std::string::npos;
    std::string previous = lastCharacter(m_text);
    bool sentenceEnded = m_sentenceEnded;

    for (size_t pos = 0; pos < typed.size() && count < room;) {
        std::string ch = nextCharacter(typed, pos);
        // `pos` has already moved on, so a refused character is skipped, uses no room and does not
        // become `previous`.
        if (!isPrintable(ch)) continue;
        switch (m_inputMode) {
            case InputMode::NUMERIC:
                if (!isDigit(ch)) continue;
                break;
            case InputMode::PHONE_NUMBER:
                if (!isDigit(ch) && std::string("+*#()- ").find(ch) == std::string::npos) continue;
                break;
            case InputMode::DECIMAL:
                if (ch == ".") {
                    if (hasPoint) continue;
                    hasPoint = true;
                } else if (!isDigit(ch)) {
                    continue;
                }
                break;
            default:
                break;
        }
        // With INITIAL_CAPS_SENTENCE, typing "you ok? yes" after "Hi. " adds "You ok? Yes". The
        // "o" follows a space but no sentence end; a letter straight after "." follows no space
        // and stays as typed.
        bool atStart = previous.empty() || previous == " ";
        bool upper = (m_inputFlag == InputFlag::INITIAL_CAPS_ALL_CHARACTERS) ||
                     (m_inputFlag == InputFlag::INITIAL_CAPS_WORD && atStart) ||
                     (m_inputFlag == InputFlag::INITIAL_CAPS_SENTENCE && atStart && sentenceEnded);
        if (upper && isAsciiLower(ch)) ch[0] = static_cast<char>(ch[0] - 'a' + 'A');
        if (m_inputFlag == InputFlag::LOWERCASE_ALL_CHARACTERS && isAsciiUpper(ch))
            ch[0] = static_cast<char>(ch[0] - 'A' + 'a');
        accepted += ch;
        ++count;
        previous = ch;
        // A space leaves the state alone, matching endsSentence(), which skips trailing spaces.
        if (ch != " ") sentenceEnded = ch == "." || ch == "!" || ch == "?";
    }
    return accepted;
}

void EditBox::textChanged() {
    // Set before the callback, so a CHANGED handler that asks for the text label gets one with the
    // new text.
    m_labelsStale = true;
    notify(EventType::CHANGED);
}

void EditBox::refreshIfStale() const {
    if (!m_labelsStale) return;
    m_labelsStale = false;
    // The labels are derived from the text, so const getters may update them. The cast is valid
    // because create() makes a non-const box.
    const_cast<EditBox*>(this)->refresh();
}

const std::shared_ptr<Label>& EditBox::getTextLabel() const {
    refreshIfStale();
    return m_textLabel;
}

void EditBox::visit(Renderer& renderer, const AffineTransform& parentTransform) {
    // Must come before the base visit, which draws the children, or typed text would appear a
    // frame late.
    refreshIfStale();
    Node::visit(renderer, parentTransform);
}

// ---- editing

bool EditBox::isEditing() const { return editing().raw == this; }

std::shared_ptr<EditBox> EditBox::getEditingBox() { return editing().box.lock(); }

void EditBox::setTextInputHook(std::function<void()> start, std::function<void()> stop) {
    // Replacing the hooks does not run the old `stop`; only the new `start` may run, when a box is
    // editing.
    auto& state = editing();
    state.start = std::move(start);
    state.stop = std::move(stop);
    // The new hook knows nothing yet: whether input is on follows the boxes from now.
    state.textInputOn = false;
    if (state.raw) startTextInput();
}

void EditBox::openKeyboard() {
    if (isEditing()) return;
    if (!isRunning()) {
        logWarning("EditBox '", getName(), "': cannot edit while not in the running scene");
        return;
    }
    // The other box ends first (its ENDED before our BEGAN) but the keyboard stays open.
    if (auto other = getEditingBox()) other->endEditing(EndAction::UNKNOWN, true);
    if (getEditingBox()) return;  // its callback opened yet another box: that one edits
    if (!isRunning()) {           // its callback took this box away
        // The other box ended with its text input kept on for this one, so it has to be stopped
        // here if no box takes over.
        stopTextInputIfIdle();
        return;
    }
    auto& state = editing();
    state.box = std::static_pointer_cast<EditBox>(shared_from_this());
    // Set before the caret is laid out and BEGAN is sent, as both depend on isEditing() being
    // true.
    state.raw = this;
    startTextInput();
    setCaretBlinking(true);
    notify(EventType::BEGAN);
}

void EditBox::closeKeyboard() { endEditing(EndAction::UNKNOWN, false); }

void EditBox::endEditing(EndAction action, bool keepTextInput) {
    if (!isEditing()) return;
    auto& state = editing();
    // Cleared first: a nested call then returns at the check above, stopTextInputIfIdle() can act,
    // and the ENDED callback may open a box again.
    state.box.reset();
    state.raw = nullptr;
    setCaretBlinking(false);
    if (!keepTextInput) stopTextInputIfIdle();
    notify(EventType::ENDED, action);
    if (action == EndAction::RETURN) notify(EventType::RETURN);
}

void EditBox::insertText(const std::string& utf8) {
    if (!isEditing()) return;
    // Without a line break this is npos and the whole text is taken. For "12\n34" the box gets
    // "12", editing ends with RETURN and "34" is dropped.
    size_t lineEnd = utf8.find_first_of("\r\n");
    size_t count = 0;
    std::string accepted = filterTyped(utf8.substr(0, lineEnd), room(), count);
    if (count > 0) {
        m_text += accepted;
        m_textLength += count;
        // The accepted text is the new end of the line, so it alone decides the state. If it is
        // only spaces, the earlier state still holds.
        if (accepted.find_first_not_of(' ') != std::string::npos) m_sentenceEnded = endsSentence(accepted);
        textChanged();
    }
    // If the CHANGED callback already ended editing, this does nothing and no RETURN is sent.
    if (lineEnd != std::string::npos) sendReturn();
}

void EditBox::deleteBackward() {
    if (!isEditing() || m_text.empty()) return;
    // Read before the erase, which removes the byte it looks at.
    bool removedSpace = m_text.back() == ' ';
    m_text.erase(m_text.size() - lastCharacter(m_text).size());
    // One character goes, however many bytes it had; the check for empty text above keeps the
    // count from wrapping.
    --m_textLength;
    // Only a character that is not a space changes the sentence state; spaces before it are few.
    if (!removedSpace) m_sentenceEnded = endsSentence(m_text);
    textChanged();
}

void EditBox::sendReturn() { endEditing(EndAction::RETURN, false); }

void EditBox::notify(EventType type, EndAction action) {
    // A callback may drop the last handle on this box; it lives until the calls are done.
    auto self = std::static_pointer_cast<EditBox>(weak_from_this().lock());
    // The locked handle keeps the delegate alive during its call, even if the call drops its last
    // other owner.
    if (auto delegate = m_delegate.lock()) {
        guardedCall("edit box delegate", [&] {
            switch (type) {
                case EventType::BEGAN: delegate->editBoxEditingDidBegin(this); break;
                case EventType::CHANGED: delegate->editBoxTextChanged(this, m_text); break;
                case EventType::ENDED: delegate->editBoxEditingDidEndWithAction(this, action); break;
                case EventType::RETURN: delegate->editBoxReturn(this); break;
            }
        });
    }
    // Read after the delegate has run, so a callback the delegate installs or clears takes effect
    // for this same event.
    if (m_eventCallback) {
        auto callback = m_eventCallback;  // the callback may replace itself
        guardedCall("edit box event", [&] { callback(type, this); });
    }
}

// ---- nodes

void EditBox::setContentSize(const Size& size) {
    Node::setContentSize(size);
    if (m_background) m_background->setContentSize(size);
    // The clip is wider than the text area by half the padding on each side. A 200-wide box clips
    // to 4..196 while text is laid out in 8..192; a box narrower than the padding gets width 0.
    if (m_clip) m_clip->setClippingRegion({PADDING / 2, 0, std::max(0.f, size.width - PADDING), size.height});
    layoutText();
}

void EditBox::onExit() {
    // Ends editing before the base class handles the exit, which also removes the caret timer and
    // releases the process-wide editing state.
    closeKeyboard();
    Node::onExit();
}

void EditBox::refresh() {
    // Clears the mark here too, so a direct refresh such as setText() saves the next visit from
    // doing the work again.
    m_labelsStale = false;
    if (!m_textLabel) return;
    m_textLabel->setString(getDisplayedText());
    m_placeholderLabel->setVisible(m_text.empty());
    layoutText();
}

void EditBox::layoutText() {
    // setContentSize() may get here before build() has made the labels and the caret.
    if (!m_textLabel || !m_caret) return;
    const Size& size = getContentSize();
    float left = PADDING, right = std::max(PADDING, size.width - PADDING);
    float midY = size.height / 2;

    auto place = [&](Label& label, bool followCaret) {
        float width = label.getContentSize().width;
        float anchorX = 0.f, x = left;
        // In a 200-wide box the limit is 192 - 8 - 2 = 182. A label 250 wide is anchored by its
        // right edge at 190, which leaves 190..192 for the caret.
        if (followCaret && width > right - left - CARET_WIDTH) {
            // Too long to fit: the end, where typing happens, stays in view.
            anchorX = 1.f;
            x = right - CARET_WIDTH;
        } else if (m_alignment == TextHAlignment::CENTER) {
            anchorX = 0.5f;
            x = (left + right) / 2;
        } else if (m_alignment == TextHAlignment::RIGHT) {
            anchorX = 1.f;
            // Right-aligned text moves left by the caret's width while editing, so the caret stays
            // within the padding.
            x = right - (followCaret ? CARET_WIDTH : 0.f);
        }
        label.setAnchorPoint({anchorX, 0.5f});
        label.setPosition({x, midY});
    };
    // Only the editing box scrolls to the end of long text; otherwise the alignment alone places
    // it. The placeholder never follows the caret.
    place(*m_textLabel, isEditing());
    place(*m_placeholderLabel, false);

    // The anchor says how much of the label lies right of its position. Centred text 50 wide at x
    // 100 ends at 100 + 0.5 * 50 = 125.
    float textRight = m_textLabel->getPositionX() + (1.f - m_textLabel->getAnchorPoint().x) *
                                                        m_textLabel->getContentSize().width;
    // Capped by the box height, so a large font does not draw a caret taller than the box.
    float caretHeight = std::min(size.height, m_textLabel->getLineHeight());
    m_caret->clear();
    m_caret->drawSolidRect({0, -caretHeight / 2}, {CARET_WIDTH, caretHeight / 2}, Color4F(getFontColor()));
    m_caret->setPosition({textRight, midY});
}

void EditBox::setCaretBlinking(bool on) {
    // Removed first in both cases, so that turning blinking on again starts a fresh interval
    // instead of adding a second timer.
    unschedule(CARET_TIMER);
    m_caret->setVisible(on);
    // Placement depends on isEditing(), so callers must change the editing state before calling
    // this.
    layoutText();
    if (!on) return;
    std::weak_ptr<DrawNode> caret = m_caret;
    // The caret is already visible, so the first tick hides it; toggling every 0.5 s makes a full
    // blink of one second.
    schedule([caret](float) {
        if (auto c = caret.lock()) c->setVisible(!c->isVisible());
    }, CARET_BLINK_SEC, CARET_TIMER);
}

}  // namespace engine
