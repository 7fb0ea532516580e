// The album screen's bottom bar: three buttons for small, medium and large previews.
#pragma once

#include "Retouch/ImagePicker/CustomImagePicker/PhotosViewControllerToolBarDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/View.h"

// The buttons sit side by side in a dark strip centred on the white bar; each screen makes its own
// bar and marks the current mode's button, which shows its pressed picture on white.
class PhotosViewControllerToolBar : public ui::View {
 public:
  static constexpr int KButtonGrey = 241;  // of 255
  // The strip around and between the buttons.
  static constexpr double KButtonGap = 1;
  static constexpr double KStripAlpha = 0.15;

  explicit PhotosViewControllerToolBar(const ui::Rect& frame);

  // The side of a button across the bar for the device's screen: a fifth of its short side on a
  // tablet, a third of it less the gaps on a phone.
  static double buttonSide();

  // The action of the three buttons: the button's tag is its mode.
  void touchUpInside(ui::Control& sender);
  // Marks the large button for mode 2, the medium one for 1, the small one for anything else.
  void setSelectedButtonUsingPreviewMode(int mode);

  ui::Button* smallModeButton() const { return m_smallModeButton; }
  ui::Button* mediumModeButton() const { return m_mediumModeButton; }
  ui::Button* largeModeButton() const { return m_largeModeButton; }
  PhotosViewControllerToolBarDelegate* delegate() const { return m_delegate; }
  void setDelegate(PhotosViewControllerToolBarDelegate* delegate) { m_delegate = delegate; }

 private:
  ui::Button* m_smallModeButton = nullptr;   // subviews of the strip
  ui::Button* m_mediumModeButton = nullptr;
  ui::Button* m_largeModeButton = nullptr;
  PhotosViewControllerToolBarDelegate* m_delegate = nullptr;
};
