// Test access to the editing screen's hand-over steps, as its sharing dispatcher calls them.
#pragma once

#include <memory>
#include <optional>
#include <string>
#include <utility>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

class RetouchViewControllerHandOversTestApi {
 public:
  explicit RetouchViewControllerHandOversTestApi(RetouchViewController& screen) : m_screen(screen) {}

  // Options 5 and 7 once the preparation job left the encoded photo and its provider.
  void shareProcessedImageToInstagramm() { m_screen.shareProcessedImageToInstagramm(); }
  void shareProcessImageToOtherAppsWithFileName(const std::optional<std::string>& path) {
    m_screen.shareProcessImageToOtherAppsWithFileName(path);
  }
  void setLastExportImageProvider(std::shared_ptr<ImageProvider> provider) {
    m_screen.setLastExportImageProvider(std::move(provider));
  }
  // An open-in menu of the editing screen's own is up.
  bool handOverInProgress() const { return m_screen.m_docController != nullptr; }

 private:
  RetouchViewController& m_screen;
};
