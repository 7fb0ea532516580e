// The web view's default styles for HTML elements, under the page's own.
#pragma once

namespace litehtml {
class context;
}

namespace ui {

// The litehtml context holding the default stylesheet, parsed once; main thread only, as views are.
litehtml::context& webViewContext();

}  // namespace ui
