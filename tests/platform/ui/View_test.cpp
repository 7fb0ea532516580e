// The view tree: ownership and order, autoresizing, layout, conversion and hit testing under transforms.
#include "platform/ui/View.h"

#include <gtest/gtest.h>

#include <cmath>
#include <string>
#include <vector>

namespace {

using ui::Point;
using ui::Rect;
using ui::Size;
using ui::View;

std::unique_ptr<View> makeView(const Rect& frame, int tag = 0) {
  auto view = std::make_unique<View>(frame);
  view->setTag(tag);
  return view;
}

std::vector<int> subviewTags(const View& view) {
  std::vector<int> tags;
  for (const auto& subview : view.subviews()) tags.push_back(subview->tag());
  return tags;
}

std::vector<int> sublayerTags(View& view) {
  std::vector<int> tags;
  for (const ui::Layer* layer : view.layer().sublayers()) {
    for (const auto& subview : view.subviews()) {
      if (&subview->layer() == layer) tags.push_back(subview->tag());
    }
  }
  return tags;
}

TEST(View, SubviewOrderChangesAreMirroredByTheLayersAndRemovalHandsTheViewBack) {
  View root({0, 0, 100, 100});
  View* one = root.addSubview(makeView({}, 1));
  View* three = root.addSubview(makeView({}, 3));
  root.insertSubviewBelow(makeView({}, 2), three);
  root.insertSubviewAbove(makeView({}, 4), three);
  root.insertSubview(makeView({}, 0), 0);
  EXPECT_EQ(subviewTags(root), (std::vector<int>{0, 1, 2, 3, 4}));
  root.bringSubviewToFront(one);
  root.sendSubviewToBack(three);
  EXPECT_EQ(subviewTags(root), (std::vector<int>{3, 0, 2, 4, 1}));
  EXPECT_EQ(sublayerTags(root), subviewTags(root));

  std::unique_ptr<View> removed = three->removeFromSuperview();
  ASSERT_EQ(removed.get(), three);
  EXPECT_EQ(three->superview(), nullptr);
  EXPECT_EQ(three->layer().superlayer(), nullptr);
  EXPECT_EQ(removed->removeFromSuperview(), nullptr);
  EXPECT_EQ(sublayerTags(root), (std::vector<int>{0, 2, 4, 1}));
}

TEST(View, TagLookupSearchesDepthFirstInSubviewOrder) {
  View root;
  root.setTag(7);
  View* first = root.addSubview(makeView({}, 1));
  View* nested = first->addSubview(makeView({}, 5));
  root.addSubview(makeView({}, 5));
  EXPECT_EQ(root.viewWithTag(7), &root);
  EXPECT_EQ(root.viewWithTag(5), nested);
  EXPECT_EQ(root.viewWithTag(9), nullptr);
  EXPECT_TRUE(nested->isDescendantOf(&root));
  EXPECT_EQ(nested->rootView(), &root);
}

struct AutoresizingCase {
  unsigned mask;
  Rect before;
  Rect after;  // the superview goes from 200x100 to 300x150
};

class Autoresizing : public ::testing::TestWithParam<AutoresizingCase> {};

TEST_P(Autoresizing, SubviewFollowsItsSuperviewsResize) {
  const AutoresizingCase& c = GetParam();
  View parent({0, 0, 200, 100});
  View* child = parent.addSubview(makeView(c.before));
  child->setAutoresizingMask(c.mask);
  parent.setFrame({0, 0, 300, 150});
  EXPECT_EQ(child->frame(), c.after);
}

INSTANTIATE_TEST_SUITE_P(
    Masks, Autoresizing,
    ::testing::Values(
        // 45 = flexible margins all round: the view keeps its size and its centre's proportion.
        AutoresizingCase{45, {50, 25, 100, 50}, {100, 50, 100, 50}},
        AutoresizingCase{0, {10, 10, 20, 20}, {10, 10, 20, 20}},
        AutoresizingCase{ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight, {0, 0, 200, 100}, {0, 0, 300, 150}},
        // Only the left margin stretches: the view keeps its distance to the right edge.
        AutoresizingCase{ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleBottomMargin, {150, 0, 40, 20},
                         {250, 0, 40, 20}},
        // Margin and width share the change in proportion: 50 and 100 of 150 flexible points.
        AutoresizingCase{ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth, {50, 0, 100, 100},
                         {50 + 100.0 / 3, 0, 100 + 200.0 / 3, 100}}));

TEST(View, AutoresizingCanBeSwitchedOffAndAResizeAsksForLayout) {
  View parent({0, 0, 100, 100});
  View* child = parent.addSubview(makeView({0, 0, 100, 100}));
  child->setAutoresizingMask(ui::kAutoresizingFlexibleWidth);
  parent.layoutIfNeeded();
  EXPECT_FALSE(parent.needsLayout());
  parent.setAutoresizesSubviews(false);
  parent.setFrame({0, 0, 50, 50});
  EXPECT_EQ(child->frame().size.width, 100);
  EXPECT_TRUE(parent.needsLayout());
}

// Records its layout passes in a shared list.
class LayoutRecordingView : public View {
 public:
  LayoutRecordingView(std::string name, std::vector<std::string>& log) : m_name(std::move(name)), m_log(log) {}
  void layoutSubviews() override { m_log.push_back(m_name); }
  Size sizeThatFits(const Size&) const override { return {30, 12}; }

 private:
  std::string m_name;
  std::vector<std::string>& m_log;
};

TEST(View, LayoutRunsTopDownOnceForMarkedViewsOnly) {
  std::vector<std::string> log;
  LayoutRecordingView root("root", log);
  auto* child = static_cast<LayoutRecordingView*>(root.addSubview(std::make_unique<LayoutRecordingView>("child", log)));
  root.layoutIfNeeded();
  root.layoutIfNeeded();
  EXPECT_EQ(log, (std::vector<std::string>{"root", "child"}));
  child->setNeedsLayout();
  root.layoutIfNeeded();
  EXPECT_EQ(log.back(), "child");
  EXPECT_EQ(log.size(), 3u);
}

TEST(View, SizeToFitKeepsTheTopLeftCorner) {
  std::vector<std::string> log;
  LayoutRecordingView label("label", log);
  label.setFrame({40, 50, 100, 100});
  label.sizeToFit();
  EXPECT_EQ(label.frame(), (Rect{40, 50, 30, 12}));
}

TEST(View, PointsConvertThroughOffsetsRotationAndScale) {
  View root({0, 0, 400, 400});
  View* panel = root.addSubview(makeView({100, 100, 200, 100}));
  panel->setTransform(ui::AffineTransform::rotation(M_PI / 2));  // about its centre (200, 150)
  View* inner = panel->addSubview(makeView({10, 20, 50, 50}));
  inner->setTransform(ui::AffineTransform::scaling(2, 2));  // about (35, 45) in the panel

  const Point inWindow = inner->convertPoint({0, 0}, nullptr);
  // (0,0) of inner → panel (35-50, 45-50) = (-15, -5) → rotated about the panel's centre:
  // panel point (-15,-5) is (-115,-55) from the centre, a quarter turn gives (55,-115).
  EXPECT_NEAR(inWindow.x, 255, 1e-9);
  EXPECT_NEAR(inWindow.y, 35, 1e-9);
  const Point back = inner->convertPointFrom(inWindow, nullptr);
  EXPECT_NEAR(back.x, 0, 1e-9);
  EXPECT_NEAR(back.y, 0, 1e-9);
  const Point inPanel = inner->convertPoint({25, 25}, panel);
  EXPECT_NEAR(inPanel.x, 35, 1e-9);
  EXPECT_NEAR(inPanel.y, 45, 1e-9);
}

TEST(View, HitTestingFindsTheTopmostVisibleInteractiveViewUnderTransforms) {
  View root({0, 0, 400, 400});
  View* bottom = root.addSubview(makeView({0, 0, 200, 200}, 1));
  View* top = root.addSubview(makeView({100, 100, 200, 200}, 2));
  // A bar of 100x20 centred at (300, 300), turned a quarter: it covers x 290..310, y 250..350.
  View* bar = root.addSubview(makeView({250, 290, 100, 20}, 3));
  bar->setTransform(ui::AffineTransform::rotation(M_PI / 2));
  View* child = bottom->addSubview(makeView({10, 10, 30, 30}, 4));
  // A 40x40 view doubled about its centre (40, 320): it covers x 0..80, y 280..360; its 10x10
  // subview at (30, 30) covers x 60..80, y 340..360.
  View* zoomed = root.addSubview(makeView({20, 300, 40, 40}, 5));
  zoomed->setTransform(ui::AffineTransform::scaling(2, 2));
  zoomed->addSubview(makeView({30, 30, 10, 10}, 6));

  struct Case {
    Point point;
    int tag;
  };
  // (340, 300) lies in the bar's untransformed frame but not in the turned bar. The points near
  // the far ends of the turned and the scaled views are found only through the inverse transform:
  // an offset by either frame's origin puts them outside.
  for (const Case& c : std::vector<Case>{{{150, 150}, 2}, {{50, 50}, 1}, {{20, 20}, 4}, {{300, 255}, 3},
                                         {{340, 300}, 0}, {{390, 390}, 0}, {{300, 346}, 3}, {{305, 349}, 3},
                                         {{70, 290}, 5}, {{2, 358}, 5}, {{78, 358}, 6}, {{82, 358}, 0}}) {
    View* hit = root.hitTest(c.point);
    EXPECT_EQ(hit ? hit->tag() : -1, c.tag) << c.point.x << "," << c.point.y;
  }
  EXPECT_EQ(root.hitTest({500, 10}), nullptr) << "outside the root";

  top->setHidden(true);
  EXPECT_EQ(root.hitTest({150, 150})->tag(), 1);
  top->setHidden(false);
  top->setAlpha(0.005);
  EXPECT_EQ(root.hitTest({150, 150})->tag(), 1);
  top->setAlpha(1);
  top->setUserInteractionEnabled(false);
  EXPECT_EQ(root.hitTest({150, 150})->tag(), 1);
  bottom->setUserInteractionEnabled(false);
  EXPECT_EQ(root.hitTest({20, 20})->tag(), 0) << "a view that takes no touches hides its subviews too";
  (void)child;
}

}  // namespace
