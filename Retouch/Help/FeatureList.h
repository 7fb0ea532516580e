// An older what's-new page: a table of new features, each opening a page of its own.
#pragma once

#include "Retouch/Help/StaticRowsHelpTable.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/Label.h"

#include <map>
#include <string>
#include <vector>

// A feature: "ImageName", "Title", "ShortDescription" (shown nowhere) and "LongDescription".
using FeatureRecord = std::map<std::string, std::string>;

// One feature's page: its icon, its title beside it and its long description below, laid out for
// the interface language ("RU" and the languages with long words give the title more lines).
class FeatureDescriptionController : public ui::ViewController {
 public:
  static constexpr double kTitleFontSize = 20;
  static constexpr double kDescriptionFontSize = 14;
  static constexpr double kRussianDescriptionFontSize = 13;

  explicit FeatureDescriptionController(const FeatureRecord& featureData) : m_featureData(featureData) {}

  const FeatureRecord& featureData() const { return m_featureData; }
  ui::ImageView* iconView() const { return m_icon; }
  ui::Label* titleLabel() const { return m_title; }
  ui::Label* descriptionLabel() const { return m_description; }

  void viewDidLoad() override;

 private:
  FeatureRecord m_featureData;
  ui::ImageView* m_icon = nullptr;
  ui::Label* m_title = nullptr;
  ui::Label* m_description = nullptr;
};

// The list holds one feature. It neither scrolls nor takes touches, so its row is never chosen;
// choosing it would push the feature's page with a Done button that closes the presented stack.
class WhatsNewViewController : public StaticRowsHelpTable {
 public:
  static constexpr double kRowHeight = 87;
  static constexpr const char* kTitleFont = "Raleway-Regular";
  static constexpr double kTitleFontSize = 14;
  static constexpr double kDeselectDelay = 1.0;

  explicit WhatsNewViewController(ui::TableViewStyle style = ui::TableViewStyle::Plain);
  ~WhatsNewViewController() override;

  const std::vector<FeatureRecord>& records() const { return m_recordsArray; }

  void viewDidLoad() override;
  void DismissController();
  void deselect(ui::TableView& table);

 protected:
  void SetData() override;
  std::unique_ptr<ui::TableViewCell> makeCell(const ui::IndexPath& indexPath) override;
  double heightForRow(ui::TableView&, const ui::IndexPath&) override { return kRowHeight; }
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  std::vector<FeatureRecord> m_recordsArray;
};
