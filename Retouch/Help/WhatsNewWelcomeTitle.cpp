// The pager's header title: the product word in two tones with a small gap between its parts.
#include "Retouch/Help/WhatsNewWelcomeTitle.h"

namespace {

// The byte length of the UTF-8 letter that ends text.
size_t lastLetterLengthOfWelcomeTitle(const std::string& text) {
  // Starts at 1 for the final byte, then steps back over UTF-8 continuation bytes (10xxxxxx). A
  // text ending in the bytes C3 A9 gives 2; an empty text still gives 1.
  size_t length = 1;
  while (length < text.size() && (static_cast<unsigned char>(text[text.size() - length]) & 0xC0) == 0x80) ++length;
  return length;
}

}  // namespace

ui::AttributedText WhatsNewWelcomeTitle::attributedTitle(const std::string& casedTitle, const ui::Font& font,
                                                         const LanguageLook& look) {
  ui::AttributedText title;
  title.text = casedTitle;
  ui::AttributedRun whole;
  whole.length = casedTitle.size();
  whole.font = font;
  title.runs.push_back(whole);

  const std::string trailing = look.titleCase(kTrailingPart);
  // The accent covers only the first match, laid over the whole-title run. An empty cased part is
  // skipped because it would match at 0.
  if (const size_t at = casedTitle.find(trailing); !trailing.empty() && at != std::string::npos) {
    ui::AttributedRun accent;
    accent.start = at;
    accent.length = trailing.size();
    accent.color = accentColor();
    title.runs.push_back(accent);
  }

  const std::string leading = look.titleCase(kLeadingPart);
  const std::string firstTrailingLetter = trailing.substr(0, trailing.empty() ? 0 : 1);
  // The search is for the leading part followed by the trailing part's first byte, so the kern
  // lands only where the two parts meet.
  if (const size_t at = casedTitle.find(leading + firstTrailingLetter); !leading.empty() && at != std::string::npos) {
    const size_t letter = lastLetterLengthOfWelcomeTitle(leading);
    ui::AttributedRun gap;
    // The kerning goes on the leading part's last letter and widens the space after it. For
    // example, a 3-byte part found at 20 gives a run at 22, 1 long.
    gap.start = at + leading.size() - letter;
    gap.length = letter;
    gap.kerning = kKern;
    title.runs.push_back(gap);
  }
  return title;
}
