// A multi-line editable text: typing, deleting, a caret and word wrapping, set with Pango.
#pragma once

#include "platform/ui/TextLayout.h"
#include "platform/ui/View.h"

#include <string>

namespace ui {

// Posted on the default notification centre with the text view as object: after every change
// the person makes to the text, and when the view stops being the first responder.
inline constexpr const char* kTextViewTextDidChangeNotification = "UITextViewTextDidChangeNotification";
inline constexpr const char* kTextViewTextDidEndEditingNotification = "UITextViewTextDidEndEditingNotification";

// The editing keys a text view answers; the application translates the keyboard's presses.
enum class TextEditingKey { Backspace, Delete, Left, Right, Home, End, Return };

// At most one editable text view at a time is the first responder: the application sends it the
// keyboard's text and editing keys, and the desktop's text input runs only while there is one.
// A touch ending in an editable view makes it the first responder. The text wraps at word
// boundaries within the insets and scrolls so that the caret stays visible; setText changes it
// without a notification, as only the person's changes are announced.
class TextView : public View {
 public:
  explicit TextView(const Rect& frame = {});
  ~TextView() override;

  const std::string& text() const { return m_text; }
  // Puts the caret at the end.
  void setText(const std::string& text);
  const Font& font() const { return m_style.font; }
  void setFont(const Font& font);
  const Color& textColor() const { return m_style.color; }
  void setTextColor(const Color& color);
  bool isEditable() const { return m_editable; }
  // A view that stops being editable resigns.
  void setEditable(bool editable);

  // The caret as a byte offset into the text, always at a character boundary.
  size_t caretOffset() const { return m_caret; }
  // Where the caret is drawn, in the view's coordinates.
  Rect caretRect() const;

  // False for a view that is not editable. The previous first responder resigns first.
  bool becomeFirstResponder();
  // Posts the end of editing when the view was the first responder.
  void resignFirstResponder();
  bool isFirstResponder() const { return firstResponder() == this; }
  static TextView* firstResponder();
  // Resigns the first responder when it is view or lies inside it; true when one resigned.
  static bool endEditing(const View& view);

  // What the keyboard sends: text at the caret, or an editing key.
  void insertText(const std::string& text);
  void pressKey(TextEditingKey key);

  // An editable view keeps its touches; one that is not passes them on.
  void touchesBegan(const TouchSet& touches) override;
  void touchesMoved(const TouchSet& touches) override;
  void touchesEnded(const TouchSet& touches) override;
  void touchesCancelled(const TouchSet& touches) override;
  // The height the wrapped text needs at the view's width (insets included).
  Size sizeThatFits(const Size& size) const override;

  // Between the bounds and the text.
  static constexpr double kInsetX = 5;
  static constexpr double kInsetY = 8;

 private:
  void draw(cairo_t* cr, const Rect& bounds) const;
  double textWidth() const;
  void replace(size_t start, size_t end, const std::string& text);
  // Scrolls the least that shows the caret's line whole.
  void scrollToCaret();

  std::string m_text;
  TextStyle m_style;
  bool m_editable = true;
  size_t m_caret = 0;
  double m_scrollY = 0;
};

}  // namespace ui
