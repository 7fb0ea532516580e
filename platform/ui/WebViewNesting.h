// How deeply a page's elements nest, measured before litehtml sees the page.
#pragma once

#include <cstddef>
#include <string>

namespace ui {

// litehtml follows the nesting of elements by recursion, some of it deep for each level: a page
// nested much deeper than this overflows the main thread's stack, so it is not shown.
constexpr size_t kWebViewMaxNestingDepth = 1000;

// The deepest nesting of elements in the HTML, from its tags alone: each start tag opens an element
// until its end tag (which also closes the elements left open inside it), except void elements
// (br, img, …); a p, li, dt, dd, option, tr, td or th closes an open one of the
// same name just above it, as HTML does. The content of script, style, title and textarea is text.
// Markup that HTML's rules would close in other ways counts deeper than it lays out, never less deep.
size_t webViewNestingDepth(const std::string& html);

}  // namespace ui
