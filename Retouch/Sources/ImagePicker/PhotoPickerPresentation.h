// A screen presenting the picker screen over itself, as the picker presenter asks its parent to.
#pragma once

#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "platform/ui/ViewController.h"

class PhotoPickerPresentation : public PhotoPickerParent {
 public:
  explicit PhotoPickerPresentation(ui::ViewController& screen) : m_screen(screen) {}

  // Lists the photo library and the pictures folder and presents the picker screen, animated.
  void presentPhotoPicker(PhotoPickerAnswers answers) override;
  void dismissPresented(std::function<void()> completion) override;

 private:
  ui::ViewController& m_screen;
};
