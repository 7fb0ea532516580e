// The blog chooser of the Tumblr sharing panel, and what it tells the panel.
#pragma once

#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

#include <string>
#include <vector>

// What the chooser tells the panel that pushed it.
class TumblrBlogsDelegate {
 public:
  virtual ~TumblrBlogsDelegate() = default;
  // The person chose the blog at index (of the names the chooser was given).
  virtual void tumblrSetBlog(int index) = 0;
  // The chooser is leaving: the composing table goes back to its place under no bar.
  virtual void tumblrScrollTableContentToTop() = 0;
};

// A screen of the panel's navigation stack listing the person's blogs by name; choosing one, or
// "Back", tells the delegate and pops the chooser.
class TumblrContentViewController : public ui::ViewController,
                                    private ui::TableViewDataSource,
                                    private ui::TableViewDelegate {
 public:
  // The names are copied; the delegate is not owned and must outlive the chooser.
  TumblrContentViewController(std::vector<std::string> blogNames, TumblrBlogsDelegate* delegate);

  TumblrBlogsDelegate* tumblrBlogs_delegate() const { return m_delegate; }
  void setTumblrBlogs_delegate(TumblrBlogsDelegate* delegate) { m_delegate = delegate; }

  void viewDidLoad() override;
  void backButtonClicked();

  ui::TableView* blogsTableView() const { return m_blogsTableView; }

  // The chooser's sheet width on a tablet and on a phone, and its height.
  static constexpr double kPadWidth = 540;
  static constexpr double kPhoneWidth = 310;
  static constexpr double kSheetHeight = 200;
  static double sheetWidth();

 private:
  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return 44; }
  double heightForHeader(ui::TableView&, int) override { return 0; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

  std::vector<std::string> m_usersBlogsArray;
  TumblrBlogsDelegate* m_delegate;
  ui::TableView* m_blogsTableView = nullptr;
};
