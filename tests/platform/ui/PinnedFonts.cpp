// Points fontconfig at the test's own configuration before any text is set.
#include <cstdlib>

namespace {

// Fontconfig reads its configuration at the first font lookup, which comes after main starts.
const bool g_fontsPinned = setenv("FONTCONFIG_FILE", MENDORA_TEST_FONTS_CONF, 1) == 0;

}  // namespace
