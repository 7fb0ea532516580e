// Controls and buttons: the events of a press, a slip and a cancel; per-state values with the
// normal state's as fallback; layout of image and title, and subclasses placing them; a control
// destroyed by its own action.
#include "platform/ui/Button.h"
#include "platform/ui/ImageContext.h"
#include "platform/ui/TouchDispatcher.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

using ui::Button;
using ui::Control;

// The root view is 600 by 400, and the button spans x 100–180 and y 100–140. One target is
// registered per control event; it logs the event's name, with "+" added when the button is
// highlighted as the action runs.
class ControlEvents : public ::testing::Test {
 protected:
  ControlEvents() {
    button = static_cast<Button*>(root.addSubview(std::make_unique<Button>(ui::Rect{100, 100, 80, 40})));
    const std::vector<std::pair<unsigned, std::string>> names = {
        {ui::kControlEventTouchDown, "down"},          {ui::kControlEventTouchDownRepeat, "repeat"},
        {ui::kControlEventTouchDragInside, "inside"},  {ui::kControlEventTouchDragOutside, "outside"},
        {ui::kControlEventTouchDragEnter, "enter"},    {ui::kControlEventTouchDragExit, "exit"},
        {ui::kControlEventTouchUpInside, "up inside"}, {ui::kControlEventTouchUpOutside, "up outside"},
        {ui::kControlEventTouchCancel, "cancel"}};
    for (const auto& [event, name] : names) {
      // The init-capture copies the name, because a structured binding itself cannot be captured
      // by a lambda before C++20.
      button->addTarget(this, [this, name = name](Control& sender) {
        events.push_back(name + (sender.isHighlighted() ? "+" : ""));
      }, event);
    }
  }

  // Declared before button and dispatcher, so it already exists when the dispatcher binds to it
  // and when the constructor body adds the button.
  ui::View root{ui::Rect{0, 0, 600, 400}};
  Button* button;
  ui::TouchDispatcher dispatcher{root};
  std::vector<std::string> events;
};

// At 230, 50 points right of the edge at 180, the touch is still inside and highlighted. At 300 it
// is outside, unhighlighted, and exits. Back at 150 it is inside and enters, highlighted again.
// The release logs "up inside" with no "+", so the highlight is cleared before the action runs.
TEST_F(ControlEvents, APressThatSlipsOutAndBackEndsInside) {
  dispatcher.touchBegan(0, {110, 110}, 1.0);
  dispatcher.touchMoved(0, {230, 110}, 1.1);  // 50 points right of the edge: still inside the margin
  dispatcher.touchMoved(0, {300, 110}, 1.2);  // beyond it
  dispatcher.touchMoved(0, {150, 120}, 1.3);
  dispatcher.touchEnded(0, {150, 120}, 1.4);
  EXPECT_EQ(events, (std::vector<std::string>{"down+", "inside+", "outside", "exit", "inside+", "enter+", "up inside"}));
  EXPECT_FALSE(button->isHighlighted());
}

// The release at (400, 300) is outside. The press at 3.0 comes long after the first, so it is no
// repeat. The press at 3.2 comes 0.1 s after a release, 2 points away, so it also fires repeat.
// Cancelling unhighlights the button before the cancel event.
TEST_F(ControlEvents, ReleasedOutsideOrCancelledOrRepeatedOrDisabled) {
  dispatcher.touchBegan(0, {110, 110}, 1.0);
  dispatcher.touchEnded(0, {400, 300}, 1.1);
  dispatcher.touchBegan(0, {110, 110}, 3.0);
  dispatcher.touchEnded(0, {110, 110}, 3.1);
  dispatcher.touchBegan(0, {112, 110}, 3.2);  // the second tap
  dispatcher.cancelAllTouches(3.3);
  EXPECT_EQ(events,
            (std::vector<std::string>{"down+", "up outside", "down+", "up inside", "down+", "repeat+", "cancel"}));

  events.clear();
  // A disabled control sends no events at all.
  button->setEnabled(false);
  dispatcher.touchBegan(0, {110, 110}, 5.0);
  dispatcher.touchEnded(0, {110, 110}, 5.1);
  EXPECT_TRUE(events.empty());

  button->setEnabled(true);
  // Removing only the touch-down target leaves the other targets in place, and the press still
  // highlights the button.
  button->removeTarget(this, ui::kControlEventTouchDown);
  dispatcher.touchBegan(0, {110, 110}, 9.0);
  EXPECT_TRUE(events.empty()) << "touch down has no target left";
  EXPECT_TRUE(button->isHighlighted());
}

// The first action detaches the button and keeps it alive in removed. The second action destroys
// it, so the third must not run. The root is left without subviews.
TEST_F(ControlEvents, AnActionMayDestroyItsControl) {
  std::unique_ptr<ui::View> removed;
  button->addTarget(nullptr, [&](Control& sender) { removed = sender.removeFromSuperview(); }, ui::kControlEventTouchUpInside);
  button->addTarget(nullptr, [&](Control&) { removed.reset(); }, ui::kControlEventTouchUpInside);
  button->addTarget(nullptr, [&](Control&) { ADD_FAILURE() << "runs after its control was destroyed"; },
                    ui::kControlEventTouchUpInside);
  dispatcher.touchBegan(0, {110, 110}, 1.0);
  dispatcher.touchEnded(0, {110, 110}, 1.1);
  EXPECT_EQ(root.subviews().size(), 0u);
}

// The selected state has no title or colour of its own, so the normal state's values show. No
// image is set for any state, so the selected state's image is null.
TEST(Button, StatesWithoutTheirOwnValueShowTheNormalOnes) {
  Button button({0, 0, 100, 40});
  button.setTitle("Apply", ui::kControlStateNormal);
  button.setTitle("Applying", ui::kControlStateHighlighted);
  button.setTitleColor(ui::Color::rgb(120, 125, 128), ui::kControlStateNormal);
  button.setTitleColor(ui::Color::rgb(75, 193, 210), ui::kControlStateHighlighted);
  EXPECT_EQ(button.currentTitle(), "Apply");
  button.setHighlighted(true);
  EXPECT_EQ(button.currentTitle(), "Applying");
  EXPECT_EQ(button.titleLabel().textColor(), ui::Color::rgb(75, 193, 210));
  button.setHighlighted(false);
  button.setSelected(true);
  EXPECT_EQ(button.currentTitle(), "Apply");
  EXPECT_EQ(button.titleLabel().textColor(), ui::Color::rgb(120, 125, 128));
  EXPECT_EQ(button.imageForState(ui::kControlStateSelected), nullptr);
}

// The 20-point image and the title are centred as a pair, with midpoint 200 / 2 = 100, and the
// image is centred vertically at 40 / 2 = 20. With left alignment, each inset moves only its own
// item. The image moves to 0 + 5 = 5. The title follows the image's unshifted width: 20 + 15 = 35.
TEST(Button, ImageAndTitleSitSideBySideByAlignmentAndInsets) {
  Button button({0, 0, 200, 40});
  button.setImage(ui::ImageContext::create({20, 10}, 1)->image(), ui::kControlStateNormal);
  button.setTitle("Back", ui::kControlStateNormal);
  button.layoutIfNeeded();
  const ui::Rect image = button.imageView().frame(), title = button.titleLabel().frame();
  EXPECT_EQ(image.size, (ui::Size{20, 10}));
  EXPECT_EQ(image.maxX(), title.minX());
  EXPECT_NEAR((image.minX() + title.maxX()) / 2, 100, 1e-9) << "centred together";
  EXPECT_NEAR(image.midY(), 20, 1e-9);

  button.setContentHorizontalAlignment(ui::ContentHorizontalAlignment::Left);
  button.setTitleEdgeInsets({0, 15, 0, 0});
  button.setImageEdgeInsets({0, 5, 0, 0});
  button.layoutIfNeeded();
  EXPECT_EQ(button.imageView().frame().minX(), 5);
  EXPECT_EQ(button.titleLabel().frame().minX(), 35);
}

// Puts the image above the title, each across the content's width, as a tab-bar button does.
class StackedButton : public Button {
 public:
  using Button::Button;
  // Records each content rectangle it is asked about. The hook is const, so the record is mutable.
  ui::Rect imageRectForContentRect(const ui::Rect& content) const override {
    contents.push_back(content);
    return {content.minX(), content.minY(), content.size.width, content.size.height / 2};
  }
  ui::Rect titleRectForContentRect(const ui::Rect& content) const override {
    return {content.minX(), content.midY(), content.size.width, content.size.height / 2};
  }
  mutable std::vector<ui::Rect> contents;
};

TEST(Button, ASubclassPlacesImageAndTitleThroughTheRectangleHooks) {
  // The insets are top 4, left 6, bottom 8 and right 10. The content is 80 − 6 − 10 = 64 wide and
  // 60 − 4 − 8 = 48 tall, starting at (6, 4). The image takes the upper half, 24 tall, and the
  // title starts at 4 + 24 = 28.
  StackedButton button({0, 0, 80, 60});
  button.setContentEdgeInsets({4, 6, 8, 10});
  button.setImage(ui::ImageContext::create({20, 10}, 1)->image(), ui::kControlStateNormal);
  button.setTitle("Save", ui::kControlStateNormal);
  button.layoutIfNeeded();
  const ui::Rect content{6, 4, 64, 48};
  ASSERT_FALSE(button.contents.empty());
  EXPECT_EQ(button.contents.back(), content) << "the bounds less the content insets";
  EXPECT_EQ(button.imageView().frame(), (ui::Rect{6, 4, 64, 24}));
  EXPECT_EQ(button.titleLabel().frame(), (ui::Rect{6, 28, 64, 24}));

  button.contents.clear();
  button.setHighlighted(true);
  button.layoutIfNeeded();
  // Highlighting changes the state, and the next layout asks the hooks again.
  EXPECT_FALSE(button.contents.empty()) << "asked again at each layout";

  Button plain({0, 0, 80, 60});
  plain.setImage(ui::ImageContext::create({20, 10}, 1)->image(), ui::kControlStateNormal);
  plain.layoutIfNeeded();
  // Feeding the default hooks by hand gives the frame that layout produced.
  EXPECT_EQ(plain.imageRectForContentRect(plain.contentRectForBounds(plain.bounds())), plain.imageView().frame())
      << "the default hooks are what layout uses";
}

}  // namespace
