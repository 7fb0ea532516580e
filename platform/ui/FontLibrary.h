// Fontconfig's start-up, done once and completely before any font lookup or Pango font map.
#pragma once

typedef struct _PangoFontMap PangoFontMap;

namespace ui {

// Loads fontconfig's configuration and font list on the calling thread, once for the process;
// later calls return at once. Pango's first font map otherwise starts the load on a thread of its
// own and does not wait for it, so a lookup of ours made meanwhile loads fontconfig a second
// time on another thread, both writing its shared tables.
void loadFontLibrary();

// The calling thread's Pango font map (pangocairo keeps one per thread), made after the font
// library is loaded; not owned.
PangoFontMap* threadFontMap();

}  // namespace ui
