// Editing, wrapping and drawing a text view's text, and the one first responder.
#include "platform/ui/TextView.h"

#include "platform/NotificationCenter.h"
#include "platform/ui/CairoDrawing.h"

#include <SDL2/SDL.h>

#include <algorithm>
#include <cairo.h>

namespace ui {
namespace {

// The single first responder shared by every text view; it is set and cleared together with
// starting and stopping SDL's text input, so the keyboard's text goes to at most one view.
TextView* g_firstResponder = nullptr;

// In UTF-8 the bytes after a character's first byte have the top bits 10, so masking with 0xC0 and
// comparing with 0x80 finds them.
bool isContinuationByte(char c) { return (static_cast<unsigned char>(c) & 0xC0) == 0x80; }

// Steps back to the start of the previous UTF-8 character: for "aé" (bytes 61 C3 A9) and offset 3,
// it drops to 2 (A9, a continuation byte) and then to 1 (C3), so it returns 1.
size_t previousCharacter(const std::string& text, size_t offset) {
  if (offset == 0) return 0;
  --offset;
  while (offset > 0 && isContinuationByte(text[offset])) --offset;
  return offset;
}

// Steps forward past one whole character: for the same text from offset 1, it goes to 2 (a
// continuation byte) and stops at 3, the size; offsets at or past the end give the size.
size_t nextCharacter(const std::string& text, size_t offset) {
  if (offset >= text.size()) return text.size();
  ++offset;
  while (offset < text.size() && isContinuationByte(text[offset])) ++offset;
  return offset;
}

constexpr double kCaretWidth = 2;

}  // namespace

TextView::TextView(const Rect& frame) : View(frame) {
  m_style.font = Font::systemFont(12);
  m_style.lineBreakMode = LineBreakMode::WordWrap;
  m_style.numberOfLines = 0;
  // Clips the drawing to the bounds, so text scrolled above or below the insets is not shown.
  layer().setMasksToBounds(true);
  // The layer's draw function captures this, so the layer draws this view's text and caret.
  layer().setDrawFunction([this](cairo_t* cr, const Rect& bounds) { draw(cr, bounds); });
}

TextView::~TextView() {
  // No notification from a view being destroyed: observers may hold it already gone.
  if (g_firstResponder == this) {
    g_firstResponder = nullptr;
    SDL_StopTextInput();
  }
}

// The caret moves to the end and the view scrolls to it; unlike replace, no change notification is
// posted.
void TextView::setText(const std::string& text) {
  m_text = text;
  m_caret = m_text.size();
  scrollToCaret();
  setNeedsDisplay();
}

// A new font changes line heights, so the scroll that keeps the caret visible is worked out again.
void TextView::setFont(const Font& font) {
  m_style.font = font;
  scrollToCaret();
  setNeedsDisplay();
}

void TextView::setTextColor(const Color& color) {
  m_style.color = color;
  setNeedsDisplay();
}

void TextView::setEditable(bool editable) {
  m_editable = editable;
  // Resigning posts the end-of-editing notification when this view was the first responder;
  // otherwise it does nothing.
  if (!editable) resignFirstResponder();
}

TextView* TextView::firstResponder() { return g_firstResponder; }

bool TextView::becomeFirstResponder() {
  if (!m_editable) return false;
  if (g_firstResponder == this) return true;
  // The previous responder resigns first, so its end-of-editing notification is posted before this
  // view takes over.
  if (g_firstResponder) g_firstResponder->resignFirstResponder();
  g_firstResponder = this;
  SDL_StartTextInput();
  setNeedsDisplay();
  return true;
}

void TextView::resignFirstResponder() {
  if (g_firstResponder != this) return;
  g_firstResponder = nullptr;
  SDL_StopTextInput();
  setNeedsDisplay();
  // Posted after the global is cleared, so observers already see no first responder.
  platform::NotificationCenter::defaultCenter().post(kTextViewTextDidEndEditingNotification, this);
}

bool TextView::endEditing(const View& view) {
  TextView* responder = g_firstResponder;
  if (!responder || !(responder == &view || responder->isDescendantOf(&view))) return false;
  responder->resignFirstResponder();
  return true;
}

void TextView::insertText(const std::string& text) {
  // Empty text is ignored, so it posts no change notification.
  if (!m_editable || text.empty()) return;
  replace(m_caret, m_caret, text);
}

void TextView::pressKey(TextEditingKey key) {
  if (!m_editable) return;
  switch (key) {
    case TextEditingKey::Backspace:
      // Removes the whole UTF-8 character before the caret; at offset 0 nothing changes and
      // nothing is posted.
      if (m_caret > 0) replace(previousCharacter(m_text, m_caret), m_caret, {});
      return;
    case TextEditingKey::Delete:
      if (m_caret < m_text.size()) replace(m_caret, nextCharacter(m_text, m_caret), {});
      return;
    case TextEditingKey::Return:
      replace(m_caret, m_caret, "\n");
      return;
    // Caret moves break out to scroll and redraw, but they post no notification because the text
    // is not replaced.
    case TextEditingKey::Left:
      m_caret = previousCharacter(m_text, m_caret);
      break;
    case TextEditingKey::Right:
      m_caret = nextCharacter(m_text, m_caret);
      break;
    case TextEditingKey::Home:
      m_caret = 0;
      break;
    case TextEditingKey::End:
      m_caret = m_text.size();
      break;
  }
  scrollToCaret();
  setNeedsDisplay();
}

void TextView::replace(size_t start, size_t end, const std::string& text) {
  m_text.replace(start, end - start, text);
  // The caret lands after the new text: replacing the range 3 to 3 with "xy" leaves it at 5.
  m_caret = start + text.size();
  scrollToCaret();
  setNeedsDisplay();
  platform::NotificationCenter::defaultCenter().post(kTextViewTextDidChangeNotification, this);
}

void TextView::touchesBegan(const TouchSet& touches) {
  if (!m_editable) View::touchesBegan(touches);
}

void TextView::touchesMoved(const TouchSet& touches) {
  if (!m_editable) View::touchesMoved(touches);
}

void TextView::touchesEnded(const TouchSet& touches) {
  // becomeFirstResponder fails only for a view that is not editable, so only such a view passes
  // the end on.
  if (!becomeFirstResponder()) View::touchesEnded(touches);
}

void TextView::touchesCancelled(const TouchSet& touches) {
  if (!m_editable) View::touchesCancelled(touches);
}

// At least 1, so even a view narrower than its insets still lays out.
double TextView::textWidth() const { return std::max(1.0, bounds().size.width - 2 * kInsetX); }

Rect TextView::caretRect() const {
  // Lays out the whole text for each call; the caret found in text coordinates is moved by the
  // insets and the scroll.
  const Rect caret = TextLayout(AttributedText{m_text, {}, 0}, m_style, textWidth()).caretRect(m_caret);
  return {kInsetX + caret.origin.x, kInsetY + caret.origin.y - m_scrollY, kCaretWidth, caret.size.height};
}

void TextView::scrollToCaret() {
  const Rect caret = caretRect();
  const double visibleHeight = bounds().size.height - 2 * kInsetY;
  // Undoes the inset and the scroll to get the caret's top in the text's own coordinates.
  const double top = caret.minY() - kInsetY + m_scrollY;
  const double bottom = top + caret.size.height;
  if (top < m_scrollY) m_scrollY = top;
  // With 100 visible, a scroll of 0 and a caret spanning 120 to 135, the scroll becomes 35.
  if (bottom > m_scrollY + visibleHeight) m_scrollY = std::max(0.0, bottom - visibleHeight);
}

Size TextView::sizeThatFits(const Size& size) const {
  const Size text = TextLayout(AttributedText{m_text, {}, 0}, m_style, textWidth()).size();
  return {size.width, text.height + 2 * kInsetY};
}

void TextView::draw(cairo_t* cr, const Rect& /*bounds*/) const {
  TextLayout(AttributedText{m_text, {}, 0}, m_style, textWidth()).draw(cr, {kInsetX, kInsetY - m_scrollY});
  if (!isFirstResponder()) return;
  const Rect caret = caretRect();
  setSourceColor(cr, m_style.color);
  // The caret rectangle is centred on its x position.
  cairo_rectangle(cr, caret.origin.x - kCaretWidth / 2, caret.origin.y, caret.size.width, caret.size.height);
  cairo_fill(cr);
}

}  // namespace ui
