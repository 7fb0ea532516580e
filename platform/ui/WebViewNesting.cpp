// Measuring the nesting of a page's tags, without building the page.
#include "platform/ui/WebViewNesting.h"

#include <algorithm>
#include <iterator>
#include <cctype>
#include <string_view>
#include <vector>

namespace ui {
namespace {

bool webViewTagIn(const std::string& name, std::initializer_list<std::string_view> names) {
  return std::find(names.begin(), names.end(), name) != names.end();
}

// Elements that never hold others.
bool webViewVoidTag(const std::string& name) {
  return webViewTagIn(name, {"area", "base", "br", "col", "embed", "hr", "img", "input", "link", "meta", "param",
                             "source", "track", "wbr"});
}

// Elements whose content is text up to their end tag.
bool webViewTextTag(const std::string& name) {
  return webViewTagIn(name, {"script", "style", "title", "textarea", "xmp", "noembed", "noframes"});
}

// Elements a start tag of the same name ends.
bool webViewSiblingClosedTag(const std::string& name) {
  return webViewTagIn(name, {"p", "li", "dt", "dd", "option", "tr", "td", "th"});
}

// The index just past the tag's closing ">" (quoted attribute values may hold one), or the end.
size_t webViewTagEnd(const std::string& html, size_t from) {
  char quote = 0;
  for (size_t i = from; i < html.size(); ++i) {
    const char c = html[i];
    if (quote) {
      if (c == quote) quote = 0;
    } else if (c == '"' || c == '\'') {
      quote = c;
    } else if (c == '>') {
      return i + 1;
    }
  }
  return html.size();
}

std::string webViewTagName(const std::string& html, size_t from) {
  std::string name;
  for (size_t i = from; i < html.size() && (std::isalnum(static_cast<unsigned char>(html[i])) || html[i] == '-'); ++i)
    name += char(std::tolower(static_cast<unsigned char>(html[i])));
  return name;
}

// The index of the end tag "</name" at or after from (without regard to case), or the end.
size_t webViewEndTagOf(const std::string& html, const std::string& name, size_t from) {
  for (size_t at = html.find("</", from); at != std::string::npos; at = html.find("</", at + 2))
    if (webViewTagName(html, at + 2) == name) return at;
  return html.size();
}

}  // namespace

size_t webViewNestingDepth(const std::string& html) {
  std::vector<std::string> open;
  size_t deepest = 0;
  size_t at = 0;
  while ((at = html.find('<', at)) != std::string::npos) {
    if (html.compare(at, 4, "<!--") == 0) {
      const size_t end = html.find("-->", at + 4);
      at = end == std::string::npos ? html.size() : end + 3;
      continue;
    }
    const char next = at + 1 < html.size() ? html[at + 1] : '\0';
    if (next == '/') {
      const std::string name = webViewTagName(html, at + 2);
      const auto match = std::find(open.rbegin(), open.rend(), name);
      if (match != open.rend()) open.erase(std::prev(match.base()), open.end());
      at = webViewTagEnd(html, at + 2);
      continue;
    }
    if (next == '!' || next == '?') {
      at = webViewTagEnd(html, at + 2);
      continue;
    }
    if (!std::isalpha(static_cast<unsigned char>(next))) {
      ++at;  // a "<" in text
      continue;
    }
    const std::string name = webViewTagName(html, at + 1);
    at = webViewTagEnd(html, at + 1);
    // "<span/>" opens a span like "<span>": HTML ignores the slash outside its void elements.
    if (webViewVoidTag(name)) continue;
    if (webViewTextTag(name)) {
      at = webViewEndTagOf(html, name, at);
      continue;
    }
    if (webViewSiblingClosedTag(name) && !open.empty() && open.back() == name) continue;
    open.push_back(name);
    deepest = std::max(deepest, open.size());
  }
  return deepest;
}

}  // namespace ui
