// The news page's HTML: the news of one language wrapped in a page of its own.
#pragma once

#include "platform/PropertyList.h"

#include <string>

// The news text for the language code from a dictionary of language code to news text (the
// presets' "NewsData"): the language's own, else the English news, else empty. A value that is
// not text counts as missing, so nothing but news ever reaches the page.
std::string newsTextForLanguage(const platform::PropertyList& newsData, const std::string& languageCode);

// The page the news web view shows: the text as the body of a page titled "News".
std::string newsPageHTML(const std::string& newsText);
