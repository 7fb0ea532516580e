// Text views: typing and editing keys from SDL's queue, the one first responder, wrapping and scrolling.
#include "platform/NotificationCenter.h"
#include "platform/ui/TextView.h"
#include "tests/support/SdlKeyboardEvent.h"
#include "tests/support/SdlMouseEvent.h"

#include "ApplicationFixture.h"

#include <SDL2/SDL.h>
#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using testsupport::sdlKeyDownEvent;
using testsupport::sdlTextInputEvent;

// A window with two text views and a record of the text views' notifications.
class TextViewTest : public uitest::ApplicationTest {
 protected:
  // The box holds only the first text view, while the second sits directly on the root view. That
  // lets endEditing on the box be told apart from endEditing on the whole window. The observers
  // tag each notification with the view that sent it.
  void SetUp() override {
    uitest::ApplicationTest::SetUp();
    ui::Window& window = openWindow({400, 300});
    application->launch(std::nullopt);
    box = window.rootView().addSubview(std::make_unique<ui::View>(ui::Rect{0, 0, 400, 150}));
    first = static_cast<ui::TextView*>(box->addSubview(std::make_unique<ui::TextView>(ui::Rect{10, 10, 200, 60})));
    second = static_cast<ui::TextView*>(
        window.rootView().addSubview(std::make_unique<ui::TextView>(ui::Rect{10, 200, 200, 60})));
    for (const char* name : {ui::kTextViewTextDidChangeNotification, ui::kTextViewTextDidEndEditingNotification}) {
      platform::NotificationCenter::defaultCenter().addObserver(this, name, [this](const platform::Notification& n) {
        // A notification's object is compared by pointer with the two views, so anything else is
        // recorded as "other".
        notes.push_back(n.name + (n.object == first ? " first" : n.object == second ? " second" : " other"));
      });
    }
  }
  // The observer is removed because its callbacks capture this and would outlive the fixture in
  // the process-wide default centre.
  void TearDown() override { platform::NotificationCenter::defaultCenter().removeObserver(this); }

  // The event goes through SDL's real queue, and the run loop's pending work then lets the
  // application take it, as it would from the desktop.
  void send(SDL_Event event) {
    ASSERT_EQ(SDL_PushEvent(&event), 1);
    application->runLoop().runPending();
  }
  void type(const std::string& text) { send(sdlTextInputEvent(text)); }
  void press(SDL_Keycode key) { send(sdlKeyDownEvent(key)); }
  // Press and release are both queued before the loop runs once, so they are taken together like
  // one quick click.
  void click(ui::Point at) {
    for (uint32_t type : {SDL_MOUSEBUTTONDOWN, SDL_MOUSEBUTTONUP}) {
      SDL_Event event = testsupport::sdlMouseEvent(type, SDL_BUTTON_LEFT, int(at.x), int(at.y));
      SDL_PushEvent(&event);
    }
    application->runLoop().runPending();
  }

  ui::View* box = nullptr;
  ui::TextView* first = nullptr;
  ui::TextView* second = nullptr;
  std::vector<std::string> notes;
};

// Expected entry: the notification name plus the " first" suffix that the observer appends.
constexpr const char* kTextViewChanged = "UITextViewTextDidChangeNotification first";

// Caret offsets count bytes of UTF-8. "é" and each Cyrillic letter take 2 bytes, so "Pré" ends at
// 4 and "Préвю" at 8. Backspace, Delete and the arrows still move by whole characters: 6 to 4 to
// 2. End of "Pr-в" is 3 + 2 = 5.
TEST_F(TextViewTest, TypedTextAndEditingKeysChangeTheTextAtTheCaretCharacterByCharacter) {
  ASSERT_TRUE(first->becomeFirstResponder());
  struct Step {
    SDL_Event event;
    std::string text;
    size_t caret;
    bool changes;
  };
  const Step steps[] = {
      {sdlKeyDownEvent(SDLK_BACKSPACE), "", 0, false},  // nothing to delete: no change announced
      {sdlTextInputEvent("Pré"), "Pré", 4, true},
      {sdlTextInputEvent("вю"), "Préвю", 8, true},
      {sdlKeyDownEvent(SDLK_BACKSPACE), "Préв", 6, true},  // one character of two bytes
      {sdlKeyDownEvent(SDLK_LEFT), "Préв", 4, false},
      {sdlKeyDownEvent(SDLK_LEFT), "Préв", 2, false},
      {sdlTextInputEvent("-"), "Pr-éв", 3, true},
      {sdlKeyDownEvent(SDLK_DELETE), "Pr-в", 3, true},
      {sdlKeyDownEvent(SDLK_HOME), "Pr-в", 0, false},
      {sdlKeyDownEvent(SDLK_LEFT), "Pr-в", 0, false},
      {sdlKeyDownEvent(SDLK_RIGHT), "Pr-в", 1, false},
      {sdlKeyDownEvent(SDLK_END), "Pr-в", 5, false},
      {sdlKeyDownEvent(SDLK_RIGHT), "Pr-в", 5, false},
      {sdlKeyDownEvent(SDLK_DELETE), "Pr-в", 5, false},
      {sdlKeyDownEvent(SDLK_RETURN), "Pr-в\n", 6, true},
      {sdlKeyDownEvent(SDLK_a), "Pr-в\n", 6, false},  // letters arrive as text, not as keys
  };
  // Notes are cleared before each step, so a step is judged only by the notifications it caused
  // itself.
  for (const Step& step : steps) {
    notes.clear();
    send(step.event);
    // Failures are labelled with the text the step expects, because several steps share the same
    // caret.
    SCOPED_TRACE(step.text);
    EXPECT_EQ(first->text(), step.text);
    EXPECT_EQ(first->caretOffset(), step.caret);
    EXPECT_EQ(notes, step.changes ? std::vector<std::string>{kTextViewChanged} : std::vector<std::string>{});
  }
  EXPECT_EQ(second->text(), "");
}

// Typing with no first responder is dropped. The desktop's text input is switched on only while
// some text view holds the keyboard.
TEST_F(TextViewTest, OnlyTheFirstResponderTakesTheKeyboardAndTheDesktopsTextInputRunsWhileThereIsOne) {
  type("lost");  // no first responder: the text goes nowhere
  EXPECT_EQ(first->text(), "");
  EXPECT_FALSE(SDL_IsTextInputActive());

  click({20, 20});  // a click in the view makes it the first responder
  EXPECT_TRUE(first->isFirstResponder());
  EXPECT_TRUE(SDL_IsTextInputActive());
  type("a");

  // The switch makes the first view post its end-editing notification before the second view's
  // typing posts a change. The expected notes keep that order.
  ASSERT_TRUE(second->becomeFirstResponder());  // the first one resigns, and says so
  EXPECT_FALSE(first->isFirstResponder());
  type("b");
  EXPECT_EQ(first->text(), "a");
  EXPECT_EQ(second->text(), "b");
  EXPECT_EQ(notes, (std::vector<std::string>{kTextViewChanged, "UITextViewTextDidEndEditingNotification first",
                                             "UITextViewTextDidChangeNotification second"}));

  notes.clear();
  // endEditing returns false when the first responder is not inside the given view, and true when
  // it resigns one found there.
  EXPECT_FALSE(ui::TextView::endEditing(*box));  // the responder lies elsewhere
  EXPECT_TRUE(ui::TextView::endEditing(application->window()->rootView()));
  EXPECT_EQ(ui::TextView::firstResponder(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  EXPECT_EQ(notes, (std::vector<std::string>{"UITextViewTextDidEndEditingNotification second"}));
  // Resigning a view that is no longer the first responder posts nothing, so notes keeps its
  // single entry.
  second->resignFirstResponder();  // not the responder any more: nothing more is said
  EXPECT_EQ(notes.size(), 1u);
}

// A non-editable view refuses the keyboard both from becomeFirstResponder and from a click.
// Turning editing off on the current responder ends its editing and posts the end-editing
// notification.
TEST_F(TextViewTest, ATextViewThatIsNotEditableNeverTakesTheKeyboard) {
  first->setEditable(false);
  EXPECT_FALSE(first->becomeFirstResponder());
  click({20, 20});
  EXPECT_EQ(ui::TextView::firstResponder(), nullptr);

  ASSERT_TRUE(second->becomeFirstResponder());
  second->setEditable(false);  // stops editing at once
  EXPECT_EQ(ui::TextView::firstResponder(), nullptr);
  EXPECT_EQ(notes, (std::vector<std::string>{"UITextViewTextDidEndEditingNotification second"}));
}

// Destroying the responder with its superview clears the first responder and stops text input. The
// later typing and Backspace then post no notification, not even from a dangling view.
TEST_F(TextViewTest, ADestroyedFirstResponderLeavesNoneAndLaterTypingGoesNowhere) {
  ASSERT_TRUE(first->becomeFirstResponder());
  box->removeFromSuperview();  // the box and the view in it are destroyed
  EXPECT_EQ(ui::TextView::firstResponder(), nullptr);
  EXPECT_FALSE(SDL_IsTextInputActive());
  type("x");
  press(SDLK_BACKSPACE);
  EXPECT_EQ(notes, std::vector<std::string>{});
}

// Three appends of " several words" overflow the 200-point width, so the caret's top goes below
// the first line's bottom. The 1-point slack allows the lines to touch. The fitted height grows,
// but no '\n' is added to the text.
TEST_F(TextViewTest, LongTextWrapsAtWordsAndTheViewScrollsToKeepTheCaretInside) {
  ASSERT_TRUE(first->becomeFirstResponder());
  type("word");
  const ui::Rect oneLine = first->caretRect();
  const double oneLineHeight = first->sizeThatFits({200, 0}).height;
  for (int i = 0; i < 3; ++i) type(" several words");
  const ui::Rect wrapped = first->caretRect();
  EXPECT_GT(wrapped.minY(), oneLine.maxY() - 1);  // the caret went down a line
  EXPECT_GT(first->sizeThatFits({200, 0}).height, oneLineHeight);
  EXPECT_EQ(first->text().find('\n'), std::string::npos);  // wrapping adds nothing to the text

  // Eight returns push the caret past the 60-point height. The caret rect stays within the view's
  // bounds, so the view must have scrolled. Home scrolls back, putting the caret at its first-line
  // top again.
  for (int i = 0; i < 8; ++i) press(SDLK_RETURN);
  const ui::Rect bottom = first->caretRect();
  EXPECT_GE(bottom.minY(), 0);
  EXPECT_LE(bottom.maxY(), first->bounds().size.height);
  press(SDLK_HOME);  // back at the top: the first line shows again
  EXPECT_DOUBLE_EQ(first->caretRect().minY(), oneLine.minY());
}

}  // namespace
