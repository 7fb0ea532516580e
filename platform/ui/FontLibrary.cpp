// Loading fontconfig once before Pango and our own lookups use it.
#include "platform/ui/FontLibrary.h"

#include <fontconfig/fontconfig.h>
#include <pango/pangocairo.h>

#include "algotest/algotest/algotest_log.h"

namespace ui {

void loadFontLibrary() {
  // A function-local static: the first caller loads, every other caller waits until it has.
  static const bool loaded = [] {
    const bool ok = FcInit() == FcTrue;
    if (!ok) ALGOTEST_LOG_ERROR("Fontconfig could not load its configuration; texts are drawn with Pango's fallback");
    return ok;
  }();
  (void)loaded;
}

PangoFontMap* threadFontMap() {
  loadFontLibrary();
  return pango_cairo_font_map_get_default();
}

}  // namespace ui
