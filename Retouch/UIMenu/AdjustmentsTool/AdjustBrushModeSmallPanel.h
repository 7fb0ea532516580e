// The adjustments panels' brush-mode small panel.
#pragma once

#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/BlurView.h"
#include "platform/ui/Geometry.h"

class WorkPanelActionLinks;
namespace ui {
class Control;
class View;
}  // namespace ui

// The column of Eraser, Show mask and Settings that slides up beside an adjustments work panel
// while brush mode is on. Its container (tag 40) lives in the root menu's parent view, clips the
// blurred panel inside it and is made on the first show; the panel slides up into view and, when
// hidden, down again before the container is removed. Both slides count in
// g_ui_animation_counter. The container goes with its owner. Main thread only.
class AdjustBrushModeSmallPanel {
 public:
  static constexpr int KContainerTag = 40;
  static constexpr double KWidth = 140;
  static constexpr double KSlideDuration = 0.2;
  static constexpr double KFontSize = 11;

  struct Row {
    std::string title;
    std::string icon;
    std::string activeIcon;
    int tag;
  };

  // Rows top to bottom, each a third of the height; presses go to onPress through links (owned by
  // the panel that owns this one, which outlives it).
  AdjustBrushModeSmallPanel(std::vector<Row> rows, BlurView::Style style, WorkPanelActionLinks& links,
                            std::function<void(ui::Control&)> onPress);
  ~AdjustBrushModeSmallPanel();
  AdjustBrushModeSmallPanel(const AdjustBrushModeSmallPanel&) = delete;
  AdjustBrushModeSmallPanel& operator=(const AdjustBrushModeSmallPanel&) = delete;

  // The container of the frame's size with the blurred panel below its visible area.
  std::unique_ptr<ui::View> createBrushModeSmallPanelWithFrame(const ui::Rect& frame);
  // Show: makes the container at frame in the root menu's parent view when there is none, then
  // slides the panel up. Hide (only with a container): slides it down, or hides it at once when
  // quickly, and removes the container when the slide ends.
  void showBrushModePanel(bool show, bool quickly, const ui::Rect& containerFrame);

  // The container while it exists.
  ui::View* container() const;
  // The blurred panel holding the rows; null without a container.
  ui::View* panel() const;

 private:
  void forget();

  std::vector<Row> m_rows;
  BlurView::Style m_style;
  WorkPanelActionLinks& m_links;
  std::function<void(ui::Control&)> m_onPress;
  ui::View* m_container = nullptr;
  ui::View* m_panel = nullptr;
  std::weak_ptr<const void> m_containerLifetime;
  // Raised by every show and hide: a slide's end removes the container only when no later show
  // or hide came after it.
  std::shared_ptr<int> m_generation = std::make_shared<int>(0);
};
