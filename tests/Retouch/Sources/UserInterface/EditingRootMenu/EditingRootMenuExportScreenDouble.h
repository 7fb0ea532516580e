// A save-and-share screen for the root menu's tests: it answers fixed choices and records what
// the root menu hands it.
#pragma once

#include <string>
#include <vector>

#include "Retouch/Sources/Application/NewExportScreen.h"
#include "platform/ui/ViewController.h"

namespace editing_root_menu_test {

class EditingRootMenuExportScreenDouble : public ui::ViewController, public NewExportScreen {
 public:
  // Records into calls, which must outlive the screen: "instagram PATH", "other apps PATH",
  // "show TITLE VALUE", "progress 0.50", "hide".
  explicit EditingRootMenuExportScreenDouble(std::vector<std::string>& calls, std::string format = "TIFF",
                                             float coefficient = 0.5f, int quality = 80)
      : m_calls(calls), m_format(std::move(format)), m_coefficient(coefficient), m_quality(quality) {}

  void exportScreenWillBeLeftForOpening() override {}
  std::string getCurrenFileFormatSave() override { return m_format; }
  float getCoefForImage() override { return m_coefficient; }
  int getExportViewIPhoneHPGQuality() override { return m_quality; }
  void shareProcessedImageToInstagrammWithFilePath(const std::string& path) override {
    m_calls.push_back("instagram " + path);
  }
  void shareProcessImageToOtherAppsWithFilePath(const std::string& path) override {
    m_calls.push_back("other apps " + path);
  }
  void showProgressViewWithTitle(const std::string& title, const std::string& value) override {
    m_calls.push_back("show " + title + " " + value);
  }
  void hideProgressView() override { m_calls.push_back("hide"); }
  void offerProgressCancel(std::function<void()>) override { m_calls.push_back("offer cancel"); }
  void setProgressValue(double value) override { m_calls.push_back("progress " + std::to_string(value).substr(0, 4)); }

 private:
  std::vector<std::string>& m_calls;
  std::string m_format;
  float m_coefficient;
  int m_quality;
};

}  // namespace editing_root_menu_test
