// A table cell for a tutorial article's overview: the paragraph and the "how to" heading below it.
#pragma once

#include "platform/ui/Label.h"
#include "platform/ui/TableViewCell.h"

#include <string>

// Laid out as the overview block of the "read more" area; its height for a width is the two labels
// with 30 points above, between and below them.
class CustomArticleDescriptionCell : public ui::TableViewCell {
 public:
  static constexpr const char* kReuseIdentifier = "ArticleDescriptionCell";

  explicit CustomArticleDescriptionCell(std::string reuseIdentifier = kReuseIdentifier);

  ui::Label* descriptionLabel() const { return m_descriptionLabel; }
  ui::Label* howToLabel() const { return m_howToLabel; }

  // The heading's font and letter case follow the interface language on every pass.
  void layoutSubviews() override;
  ui::Size sizeThatFits(const ui::Size& size) const override;

 private:
  double layoutForWidth(double width, bool place) const;

  ui::Label* m_descriptionLabel;
  ui::Label* m_howToLabel;
};
