// The pager's header title: the product word in two tones with a small gap between its parts.
#pragma once

#include "Retouch/Sources/Controls/LanguageLook.h"
#include "platform/ui/Font.h"
#include "platform/ui/TextLayout.h"

#include <string>

struct WhatsNewWelcomeTitle {
  static constexpr const char* kKey = "Welcome to the New\nMendora";
  // The product word's two parts: the trailing one takes the accent colour, and the leading one's
  // last letter is kerned to open a gap before it.
  static constexpr const char* kLeadingPart = "Men";
  static constexpr const char* kTrailingPart = "dora";
  static constexpr double kKern = 4.0;
  static ui::Color accentColor() { return ui::Color::rgb(1, 186, 131); }

  // The cased title in the font, with the accent and the kern where the title holds the product
  // word (cased like the title); a title without it keeps one colour and no kern.
  static ui::AttributedText attributedTitle(const std::string& casedTitle, const ui::Font& font,
                                            const LanguageLook& look);
};
