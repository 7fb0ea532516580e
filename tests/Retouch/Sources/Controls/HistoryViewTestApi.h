// Test access to the history panels' parts, and what their tests share: pictures, records, a
// recording root menu whose top toolbar sits in the host view, and a look into a row.
#pragma once

#include <memory>
#include <string>
#include <vector>

#include "Retouch/Sources/Controls/CustomHistoryTableView.h"
#include "Retouch/Sources/Controls/HistoryViewIPad.h"
#include "Retouch/Sources/Controls/HistoryViewPanel.h"
#include "Retouch/Sources/UserInterface/RetouchViewControllerDelegate.h"
#include "platform/ui/Button.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"
#include "tests/support/DefaultRootMenu.h"

class CustomHistoryTableViewTestApi {
 public:
  explicit CustomHistoryTableViewTestApi(CustomHistoryTableView& list) : m_list(list) {}
  ui::TableView& table() { return *m_list.m_historyTableView; }
  ui::View& backdrop() { return *m_list.m_tableBgView; }

 private:
  CustomHistoryTableView& m_list;
};

class HistoryViewPanelTestApi {
 public:
  explicit HistoryViewPanelTestApi(HistoryViewPanel& panel) : m_panel(panel) {}
  CustomHistoryTableView& list() { return *m_panel.m_tableViewPanel; }
  ui::View& titleView() { return *m_panel.m_titleView; }
  // Null once taken away.
  ui::View* bgView() { return m_panel.m_bgView; }

 private:
  HistoryViewPanel& m_panel;
};

class HistoryViewIPadTestApi {
 public:
  explicit HistoryViewIPadTestApi(HistoryViewIPad& panel) : m_panel(panel) {}
  ui::TableView& table() { return *m_panel.m_historyTable; }
  ui::ImageView& dot() { return *m_panel.m_viewDot; }
  ui::Button& applyButton() { return *m_panel.m_applyButton; }

 private:
  HistoryViewIPad& m_panel;
};

namespace historyviewtest {

class NoRetouching : public RetouchViewControllerDelegate {
 public:
  void startRetouching() override {}
};

// Records as the stand-in root menu does, with the top toolbar at the top of the host view.
class RecordingRootMenu : public DefaultRootMenu {
 public:
  RecordingRootMenu(ui::View& host, double toolbarHeight) {
    auto toolbar = std::make_unique<ui::View>(ui::Rect{0, 0, host.bounds().size.width, toolbarHeight});
    toolbar->setBackgroundColor(ui::Color::rgb(40, 44, 52));
    m_toolbar = host.addSubview(std::move(toolbar));
    RootMenu::setRootMenu(this);
  }
  ~RecordingRootMenu() override { RootMenu::setRootMenu(nullptr); }
  ui::View* getToolbarView() override { return m_toolbar; }

 private:
  ui::View* m_toolbar;
};

// A picture of width x height pixels at scale 1: the middle in one colour, `side` columns at each
// end (or rows, when it stands upright) in others.
inline std::shared_ptr<const ui::Image> picture(int width, int height, int side, ui::Color middle, ui::Color ends) {
  std::vector<uint8_t> rgba(size_t(width) * height * 4);
  for (int y = 0; y < height; ++y) {
    for (int x = 0; x < width; ++x) {
      const int along = width >= height ? x : y, length = width >= height ? width : height;
      const ui::Color& colour = along < side || along >= length - side ? ends : middle;
      uint8_t* pixel = &rgba[(size_t(y) * width + x) * 4];
      pixel[0] = uint8_t(colour.red * 255), pixel[1] = uint8_t(colour.green * 255), pixel[2] = uint8_t(colour.blue * 255);
      pixel[3] = 255;
    }
  }
  return ui::Image::imageWithPicture(platform::PlatformImage::fromRGBA(rgba.data(), width, height, 0, platform::ImageOrientation::Up), 1);
}

// count states with distinct pictures, titled "State <i>\t<detail>".
inline std::vector<HistoryItemRecord> records(int count) {
  std::vector<HistoryItemRecord> items;
  const ui::Color colours[] = {ui::Color::rgb(200, 80, 60), ui::Color::rgb(70, 160, 90), ui::Color::rgb(60, 110, 200)};
  for (int i = 0; i < count; ++i) {
    items.push_back({picture(160, 120, 20, colours[i % 3], ui::Color::white()), "State " + std::to_string(i) + "\tdetail"});
  }
  return items;
}

// The image views of a row showing the named bundle image.
inline std::vector<ui::ImageView*> imageViewsNamed(ui::View& content, const char* name) {
  std::vector<ui::ImageView*> found;
  const ui::ImagePtr image = ui::Image::imageNamed(name);
  for (const auto& view : content.subviews()) {
    auto* imageView = dynamic_cast<ui::ImageView*>(view.get());
    if (imageView && image && imageView->image() == image) found.push_back(imageView);
  }
  return found;
}

// The views of the type that the list added to the cell's content (not the cell's own label and
// image view).
template <typename V>
std::vector<V*> addedViewsOfType(ui::TableViewCell& cell) {
  std::vector<V*> found;
  for (const auto& view : cell.contentView().subviews()) {
    if (view.get() == &cell.textLabel() || view.get() == &cell.imageView()) continue;
    if (auto* typed = dynamic_cast<V*>(view.get())) found.push_back(typed);
  }
  return found;
}

}  // namespace historyviewtest
