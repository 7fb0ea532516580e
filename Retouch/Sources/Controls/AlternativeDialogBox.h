// A choice box drawn from images: a title over a column of image buttons, one per choice.
#pragma once

#include "platform/ui/View.h"

#include <optional>
#include <string>
#include <vector>

namespace ui {
class Button;
class Label;
}  // namespace ui

// Told which choice was made: the dialog's tag and the choice's index, or -1 for a dismissal.
class AlternativeDialogBoxDelegate {
 public:
  virtual ~AlternativeDialogBoxDelegate() = default;
  virtual void DidSelectElementInDialogBox(int dialogTag, int index) = 0;
};

// The panel (top, stretched middle and bottom images) is centred in the dialog, which covers the
// view it is shown in. A pressed choice is reported to the delegate and removes the dialog; a
// touch elsewhere on the dialog removes it with index -1 only once hideOnTouch is set, which
// building clears. A title that leaves no room for the whole column shortens the panel a row at
// a time, but every choice still gets its button.
class AlternativeDialogBox : public ui::View {
 public:
  // The lowest the panel's button column may reach, from the panel's top.
  static constexpr double KColumnLimit = 326;
  static constexpr double KTitleTop = 28;
  static constexpr double KTitleSideMargin = 30;
  static constexpr double KFontSize = 14;
  static constexpr double KRowGap = 10;
  static constexpr double KPanelBottomMargin = 35;
  // The distance between two buttons' tops, in button heights.
  static constexpr double KButtonPitch = 1.2;
  // The column's left edge on retina displays, in button heights.
  static constexpr double KRetinaColumnLeft = 0.9;
  static constexpr double KPlainColumnLeft = 30;
  static constexpr int KPlainColumnDivisions = 11;

  // An empty dialog: no choices, no title, an empty button list; builds nothing.
  explicit AlternativeDialogBox(const ui::Rect& frame);
  // Builds the dialog over the choices at once. This form keeps no button list (ButtonsArray).
  AlternativeDialogBox(const ui::Rect& frame, std::vector<std::string> data, std::string title);

  // Builds the panel, the title and the buttons over the dialog's own size.
  void viewDidLoad();
  // Hands the dialog to the view, transparent, and fades it in.
  static AlternativeDialogBox* ShowViewAnimatedInView(std::unique_ptr<AlternativeDialogBox> dialog, ui::View& view);
  // A second, plain column of untitled buttons on the dialog itself.
  void fillTheDialogBox();

  // Reports the button's tag to the delegate (if any) and removes the dialog, which destroys it.
  void buttonPressed(const ui::View& button);
  // Removes the dialog with index -1, only while hideOnTouch is set.
  void cancelBtnPressed();
  void touchesBegan(const ui::TouchSet& touches) override;

  AlternativeDialogBoxDelegate* delegate() const { return m_delegate; }
  void setDelegate(AlternativeDialogBoxDelegate* delegate) { m_delegate = delegate; }
  bool hideOnTouch() const { return m_hideOnTouch; }
  void setHideOnTouch(bool hide) { m_hideOnTouch = hide; }
  // Values the creator attaches to the choices, one per choice.
  const std::vector<ui::Size>& sizes() const { return m_sizes; }
  void setSizes(std::vector<ui::Size> sizes) { m_sizes = std::move(sizes); }

  // The height the button column takes in the panel below a title ending at titleBottom: the
  // whole column, unless it would pass KColumnLimit; then it loses a row at a time until it no
  // longer does.
  static double columnHeight(double titleBottom, double buttonHeight, int choices);

 private:
  friend class AlternativeDialogBoxTestApi;

  std::vector<std::string> m_tableData;
  std::optional<std::vector<ui::Button*>> m_buttonsArray;
  std::string m_tableTitle;
  AlternativeDialogBoxDelegate* m_delegate = nullptr;
  bool m_hideOnTouch = false;
  std::vector<ui::Size> m_sizes;
  // The panel the building made, and its title.
  ui::View* m_panel = nullptr;
  ui::Label* m_titleLabel = nullptr;
};
