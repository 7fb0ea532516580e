// An item of a collection view: a content view filling it, background views and a selected state.
#pragma once

#include "platform/ui/CollectionViewLayout.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

// Cells are made by the maker registered for their reuse identifier and filled by the data source,
// which adds its views to the content view. A cell that left the screen waits under its identifier
// and is handed out again after prepareForReuse. A selected-background view behind the content,
// filling the cell, shows while the cell is selected or highlighted. Unlike a table's row, a cell
// has no selected look of its own.
class CollectionViewCell : public View {
 public:
  explicit CollectionViewCell(const Rect& frame = {});

  // The identifier the cell was made under; empty until a collection view made it.
  const std::string& reuseIdentifier() const { return m_reuseIdentifier; }
  View& contentView() { return *m_contentView; }

  bool isSelected() const { return m_selected; }
  virtual void setSelected(bool selected);
  bool isHighlighted() const { return m_highlighted; }
  virtual void setHighlighted(bool highlighted);
  // The cell owns it; null removes it.
  View* selectedBackgroundView() const { return m_selectedBackgroundView; }
  void setSelectedBackgroundView(std::unique_ptr<View> view);

  // Called before the cell is handed out again: clears the selection and the highlight.
  // Subclasses stop what the old item started (a picture still loading) here.
  virtual void prepareForReuse();
  // Takes the frame, alpha and hidden state of the attributes.
  virtual void applyLayoutAttributes(const CollectionViewLayoutAttributes& attributes);
  void layoutSubviews() override;

 private:
  friend class CollectionView;
  void updateSelectedBackground();

  std::string m_reuseIdentifier;
  View* m_contentView;
  View* m_selectedBackgroundView = nullptr;
  bool m_selected = false, m_highlighted = false;
};

}  // namespace ui
