// A screen presenting the picker screen over itself, as the picker presenter asks its parent to.
#pragma once

#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "Retouch/Sources/ImagePicker/PhotoPickerViewController.h"
#include "platform/ui/ViewController.h"

class PhotoPickerPresentation : public PhotoPickerParent {
 public:
  // runner: where the picker makes its thumbnails (default: the global concurrent queue).
  explicit PhotoPickerPresentation(ui::ViewController& screen, PhotoPickerViewController::BackgroundRunner runner = {})
      : m_screen(screen), m_runner(std::move(runner)) {}

  // Lists the photo library and the pictures folder and presents the picker screen, animated; the
  // picker watches those folders and lists them again when they change.
  void presentPhotoPicker(PhotoPickerAnswers answers) override;
  void dismissPresented(std::function<void()> completion) override;
  ui::ViewController* galleryPresenter() override { return &m_screen; }

 private:
  ui::ViewController& m_screen;
  PhotoPickerViewController::BackgroundRunner m_runner;
};
