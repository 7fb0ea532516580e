// The file-format choice list of the older Save/Share panels: "JPG", "PNG", "TIFF".
#pragma once

#include <string>

#include "Retouch/Sources/Export/ExportChooserView.h"

// What the format list tells its owner when a row is chosen.
class FileFormatViewDelegate {
 public:
  virtual ~FileFormatViewDelegate() = default;
  // The list asks to be closed (always true).
  virtual void hideImageFormatView(bool hide) = 0;
  // The chosen row's text.
  virtual void stringChangedFormat(const std::string& format) = 0;
};

// Starts on "JPG". The delegate is the panel that owns the list: a plain link, not owned, which
// the owner sets after creation.
class FileFormatView : public ExportChooserView {
 public:
  explicit FileFormatView(const ui::Rect& frame);

  FileFormatViewDelegate* delegate() const { return m_delegate; }
  void setDelegate(FileFormatViewDelegate* delegate) { m_delegate = delegate; }

  // The chosen row's text.
  std::string getCurrentSaveFormat() const;

  // Closes the list, then reports the chosen text, also when the row was already chosen.
  void didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) override;

 private:
  FileFormatViewDelegate* m_delegate = nullptr;
};
