// A single-line text entry field: a nine-slice background, the text (or a
// placeholder while the text is empty) clipped to the box, and a blinking caret
// at the end of the text while editing.
//
// A tap on the box (began and ended inside it) opens editing; only one box
// edits at a time, so opening another ends the first. While a box edits, typed
// text arrives as the custom event TEXT_INPUT_EVENT (engine/input/SdlInput.h),
// Backspace removes the last character, Enter ends editing with RETURN, and the
// back key ends it without RETURN. A tap outside the editing box ends editing.
// The platform loop owns SDL: it installs setTextInputHook() so that the
// keyboard (SDL text input) opens when editing starts and closes when no box
// edits any more.
//
// Lengths are UTF-8 characters, never bytes; text is only ever cut between
// characters. The text is always at most getMaxLength() characters.
//
// Callbacks (the delegate, then the event callback, each through the error
// boundary) come in this order: BEGAN when editing opens, CHANGED after each
// edit by the player that changes the text, ENDED when editing ends, and after
// it RETURN when it ended with the Enter key. setText() calls nothing back.
// A callback may remove or destroy the box.
#pragma once

#include <functional>
#include <memory>
#include <string>

#include "engine/ui/Label.h"
#include "engine/nodes/Node.h"
#include "engine/Types.h"

namespace engine {

class ClippingRectangleNode;
class DrawNode;
class EditBox;
class EventListenerCustom;
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class Scale9Sprite;

/// Hooks a screen, popup or any shared-owned object overrides to follow an edit box.
class EditBoxDelegate {
public:
    enum class EndAction {
        UNKNOWN,  // closed by code, by the back key, by a tap elsewhere or by another box opening
        RETURN,   // the Enter key
    };

    virtual ~EditBoxDelegate() = default;
    virtual void editBoxEditingDidBegin(EditBox* editBox) { (void)editBox; }
    virtual void editBoxTextChanged(EditBox* editBox, const std::string& text) { (void)editBox; (void)text; }
    virtual void editBoxEditingDidEndWithAction(EditBox* editBox, EndAction action) { (void)editBox; (void)action; }
    virtual void editBoxReturn(EditBox* editBox) { (void)editBox; }
};

class EditBox : public Node {
public:
    /// The keyboard a phone would show, and what may be typed.
    enum class InputMode {
        ANY,            // any text
        EMAIL_ADDRESS,  // any text (an e-mail keyboard)
        NUMERIC,        // digits only
        PHONE_NUMBER,   // digits and + * # ( ) - and space
        URL,            // any text (a web-address keyboard)
        DECIMAL,        // digits and one decimal point
        SINGLE_LINE,    // any text
    };
    /// How typed letters are shown or changed. Case changes touch ASCII letters only.
    enum class InputFlag {
        NONE,                          // the default: text as typed
        PASSWORD,                      // shown as one bullet a character
        SENSITIVE,                     // as typed (no suggestions on a phone)
        INITIAL_CAPS_WORD,             // a letter typed at the start or after a space is capitalised
        INITIAL_CAPS_SENTENCE,         // a letter typed at the start or after ". ", "! " or "? " is capitalised
        INITIAL_CAPS_ALL_CHARACTERS,   // every letter typed is capitalised
        LOWERCASE_ALL_CHARACTERS,      // every letter typed is lower case
    };
    /// The label of the phone keyboard's return key (a hint; Enter ends editing whatever it is).
    enum class KeyboardReturnType { DEFAULT, DONE, SEND, SEARCH, GO, NEXT };
    enum class EventType { BEGAN, CHANGED, ENDED, RETURN };
    using EventCallback = std::function<void(EventType, EditBox*)>;
    using EndAction = EditBoxDelegate::EndAction;

    /// What is drawn in a password field for each character (U+25CF).
    static constexpr const char* PASSWORD_BULLET = "\xE2\x97\x8F";
    static constexpr float DEFAULT_FONT_SIZE = 24.f;

    /// A box of `size` on a nine-slice of `backgroundImage` (a file, or "#frame"; "" for none).
    static std::shared_ptr<EditBox> create(const Size& size, const std::string& backgroundImage);
    /// A box of `size` on `background` (resized to the box; nullptr for none).
    static std::shared_ptr<EditBox> create(const Size& size, const std::shared_ptr<Scale9Sprite>& background);
    EditBox();
    ~EditBox() override;

    // Text
    /// Replaces the text, cut to the maximum length; calls nothing back.
    void setText(const std::string& text);
    [[nodiscard]] const std::string& getText() const { return m_text; }
    /// Characters, not bytes, in the text.
    [[nodiscard]] size_t getTextLength() const;
    /// What the text label shows: the text, or bullets in a password field.
    [[nodiscard]] std::string getDisplayedText() const;
    void setFont(const std::string& fontName, float fontSize);
    void setFontName(const std::string& fontName);
    void setFontSize(float fontSize);
    void setFontColor(const Color3B& color) { setFontColor(Color4B(color.r, color.g, color.b, 255)); }
    void setFontColor(const Color4B& color);
    [[nodiscard]] const Color4B& getFontColor() const;
    void setTextHorizontalAlignment(TextHAlignment alignment);
    [[nodiscard]] TextHAlignment getTextHorizontalAlignment() const { return m_alignment; }

    // Placeholder: shown only while the text is empty
    void setPlaceHolder(const std::string& text);
    [[nodiscard]] const std::string& getPlaceHolder() const;
    void setPlaceholderFont(const std::string& fontName, float fontSize);
    void setPlaceholderFontName(const std::string& fontName);
    void setPlaceholderFontSize(float fontSize);
    void setPlaceholderFontColor(const Color3B& color) { setPlaceholderFontColor(Color4B(color.r, color.g, color.b, 255)); }
    void setPlaceholderFontColor(const Color4B& color);
    [[nodiscard]] const Color4B& getPlaceholderFontColor() const;
    [[nodiscard]] bool isPlaceholderShown() const;

    // Input rules
    /// At most `maxLength` characters (<= 0: no limit, the default); a longer text is cut now.
    void setMaxLength(int maxLength);
    [[nodiscard]] int getMaxLength() const { return m_maxLength; }
    void setInputMode(InputMode mode) { m_inputMode = mode; }
    [[nodiscard]] InputMode getInputMode() const { return m_inputMode; }
    void setInputFlag(InputFlag flag);
    [[nodiscard]] InputFlag getInputFlag() const { return m_inputFlag; }
    void setReturnType(KeyboardReturnType type) { m_returnType = type; }
    [[nodiscard]] KeyboardReturnType getReturnType() const { return m_returnType; }

    // Callbacks
    /// Held weakly: a delegate that is gone is not called.
    void setDelegate(const std::weak_ptr<EditBoxDelegate>& delegate) { m_delegate = delegate; }
    [[nodiscard]] std::shared_ptr<EditBoxDelegate> getDelegate() const { return m_delegate.lock(); }
    void setEventCallback(EventCallback callback) { m_eventCallback = std::move(callback); }

    // Editing (also what the tests inject)
    /// Starts editing as a tap would; ends another box's editing first. Refused (with a
    /// warning) while the box is not in the running tree.
    void openKeyboard();
    /// Ends editing (UNKNOWN); nothing when the box is not editing.
    void closeKeyboard();
    [[nodiscard]] bool isEditing() const;
    /// Typed text, while editing: characters the input mode refuses are dropped, the case
    /// flags apply, and what passes the maximum length is cut. A line feed or carriage return
    /// ends editing as Enter does; the text before it is kept.
    void insertText(const std::string& utf8);
    /// Removes the last character, while editing.
    void deleteBackward();
    /// The Enter key, while editing: ends editing with RETURN.
    void sendReturn();

    /// The box that is editing now, or nullptr.
    [[nodiscard]] static std::shared_ptr<EditBox> getEditingBox();
    /// `start` runs when editing begins with no box editing, `stop` when editing ends and no
    /// box edits any more (either may be empty). The platform loop starts SDL text input here.
    /// A hook installed while a box edits is started at once.
    static void setTextInputHook(std::function<void()> start, std::function<void()> stop);

    // Children, for tests and styling
    [[nodiscard]] const std::shared_ptr<Scale9Sprite>& getBackground() const { return m_background; }
    /// The text label, brought up to date with what was typed.
    [[nodiscard]] const std::shared_ptr<Label>& getTextLabel() const;
    [[nodiscard]] const std::shared_ptr<Label>& getPlaceholderLabel() const { return m_placeholderLabel; }
    /// The caret: visible (blinking) only while editing.
    [[nodiscard]] const std::shared_ptr<DrawNode>& getCaret() const { return m_caret; }

    void setContentSize(const Size& size) override;
    /// Brings the labels up to date with what was typed since the last frame, then draws.
    void visit(Renderer& renderer, const AffineTransform& parentTransform) override;
    /// Leaving the tree ends editing (UNKNOWN).
    void onExit() override;

private:
    void build(const Size& size, const std::shared_ptr<Scale9Sprite>& background);
    void registerListeners();
    /// The text as typed filtered by the mode and flags, at most `room` characters of it;
    /// `accepted` counts them. Its cost follows the typed text, not the box's text.
    [[nodiscard]] std::string filterTyped(const std::string& typed, size_t room, size_t& accepted) const;
    [[nodiscard]] std::string cutToMaxLength(const std::string& text) const;
    /// Characters that may still be typed before the maximum length.
    [[nodiscard]] size_t room() const;
    /// Replaces the whole text (setText), with the cached length and sentence state.
    void assignText(std::string text);
    /// Whether the last character that is not a space ends a sentence (or there is none).
    [[nodiscard]] static bool endsSentence(std::string_view text);
    /// Marks the labels stale: typing relays them out once a frame, not once a character.
    void textChanged();
    void refreshIfStale() const;
    void endEditing(EndAction action, bool keepTextInput);
    void notify(EventType type, EndAction action = EndAction::UNKNOWN);
    void refresh();
    void layoutText();
    void setCaretBlinking(bool on);

    std::string m_text;
    size_t m_textLength = 0;       // characters in m_text
    bool m_sentenceEnded = true;   // endsSentence(m_text), kept as text is typed
    mutable bool m_labelsStale = false;
    int m_maxLength = 0;
    InputMode m_inputMode = InputMode::ANY;
    InputFlag m_inputFlag = InputFlag::NONE;
    KeyboardReturnType m_returnType = KeyboardReturnType::DEFAULT;
    TextHAlignment m_alignment = TextHAlignment::LEFT;

    std::weak_ptr<EditBoxDelegate> m_delegate;
    EventCallback m_eventCallback;

    std::shared_ptr<Scale9Sprite> m_background;         // may be null
    std::shared_ptr<ClippingRectangleNode> m_clip;      // holds the labels and the caret
    std::shared_ptr<Label> m_textLabel;
    std::shared_ptr<Label> m_placeholderLabel;
    std::shared_ptr<DrawNode> m_caret;

    std::shared_ptr<EventListenerTouchOneByOne> m_touchListener;
    std::shared_ptr<EventListenerCustom> m_textListener;
    std::shared_ptr<EventListenerKeyboard> m_keyListener;
};

}  // namespace engine
