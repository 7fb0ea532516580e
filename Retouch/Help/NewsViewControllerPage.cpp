// The news page's HTML: choosing the language's news and wrapping it in a page.
#include "Retouch/Help/NewsViewControllerPage.h"

namespace {

constexpr const char* kNewsFallbackLanguage = "EN";

}  // namespace

std::string newsTextForLanguage(const platform::PropertyList& newsData, const std::string& languageCode) {
  for (const std::string& code : {languageCode, std::string(kNewsFallbackLanguage)}) {
    const platform::PropertyList& text = newsData[code];
    if (text.kind() == platform::PropertyList::Kind::String && !text.stringValue().empty()) return text.stringValue();
  }
  return {};
}

std::string newsPageHTML(const std::string& newsText) {
  return "<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY>" + newsText + "</BODY></HTML>";
}
