// A segmented control: a row of titled segments of equal width, one of which is selected.
#pragma once

#include "platform/ui/Control.h"
#include "platform/ui/Font.h"

#include <map>
#include <optional>
#include <string>
#include <vector>

namespace ui {

// How segment titles look in a control state; unset fields take the control's defaults.
struct SegmentTitleAttributes {
  std::optional<Color> foregroundColor;
  std::optional<Color> backgroundColor;
  std::optional<Font> font;
};

// A finger lifted inside a segment selects it; the value-changed actions run only when the
// selection changed, before the touch-up actions. Setting the index in code sends no event. The
// frame is drawn in the tint colour with the selected segment filled by it; titles are drawn in
// the tint colour (normal) and white (selected) unless title attributes say otherwise.
class SegmentedControl : public Control {
 public:
  static constexpr int kNoSegment = -1;
  static constexpr double kCornerRadius = 4;
  static constexpr double kDefaultHeight = 29;
  static constexpr double kDefaultFontSize = 13;
  static constexpr double kTitleInset = 4;

  explicit SegmentedControl(std::vector<std::string> items, const Rect& frame = {});

  int numberOfSegments() const { return static_cast<int>(m_titles.size()); }
  // Empty for an index out of range.
  std::string titleForSegmentAtIndex(int index) const;
  void setTitle(const std::string& title, int index);

  int selectedSegmentIndex() const { return m_selected; }
  // An index out of range selects none.
  void setSelectedSegmentIndex(int index);

  const Color& tintColor() const { return m_tint; }
  void setTintColor(const Color& color);
  // For kControlStateNormal and kControlStateSelected; the selected segment uses the selected
  // state's attributes, falling back to the normal state's field by field.
  void setTitleTextAttributes(const SegmentTitleAttributes& attributes, unsigned state);

  // The segment at a point in the bounds, or kNoSegment outside them.
  int segmentAtPoint(const Point& point) const;
  Rect rectForSegment(int index) const;

  Size sizeThatFits(const Size& size) const override;

 protected:
  void endTracking(const Touch* touch) override;
  void stateDidChange() override { setNeedsDisplay(); }

 private:
  SegmentTitleAttributes attributesForSegment(int index) const;
  void draw(cairo_t* cr, const Rect& bounds) const;

  std::vector<std::string> m_titles;
  int m_selected = kNoSegment;
  Color m_tint = Color::rgb(0, 122, 255);
  std::map<unsigned, SegmentTitleAttributes> m_titleAttributes;
};

}  // namespace ui
