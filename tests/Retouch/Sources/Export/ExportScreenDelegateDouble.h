// The root menu as the save-and-share screens see it: it answers the open image's size and kind and
// records the destinations pressed.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/UserInterface/ExportScreens.h"

namespace exportscreenstest {

class ExportScreenDelegateDouble : public NewExportViewControllerDelegate {
 public:
  ExportScreenDelegateDouble(float width, float height, std::string kind)
      : m_width(width), m_height(height), m_kind(std::move(kind)) {}

  float getCurrenAticropFrameWidth() override { return m_width; }
  float getCurrenAticropFrameHeight() override { return m_height; }
  std::string getCurrentImageProvider() override { return m_kind; }
  void saveToClipboard() override { calls.push_back("clipboard"); }
  void saveToLibrary() override { calls.push_back("library"); }
  void postToSocialNetwork(int option) override { calls.push_back("post " + std::to_string(option)); }
  void sendEmail() override { calls.push_back("email"); }
  void openFileOnInstagram() override { calls.push_back("instagram"); }
  void openInOtherApps() override { calls.push_back("other apps"); }
  void saveWithHistory() override { calls.push_back("with history"); }

  std::vector<std::string> calls;

 private:
  float m_width, m_height;
  std::string m_kind;
};

}  // namespace exportscreenstest
