// The installed makers of the quick hint and the help overlay.
#include "Retouch/Sources/UserInterface/HelpViewMaker.h"
#include "Retouch/Sources/UserInterface/QuickHintMaker.h"

namespace {

// Set and read on the main thread only.
QuickHintMaker* g_quickHintMaker = nullptr;
HelpViewMaker* g_helpViewMaker = nullptr;

}  // namespace

QuickHintMaker* QuickHintMaker::installed() { return g_quickHintMaker; }

void QuickHintMaker::install(QuickHintMaker* maker) { g_quickHintMaker = maker; }

HelpViewMaker* HelpViewMaker::installed() { return g_helpViewMaker; }

void HelpViewMaker::install(HelpViewMaker* maker) { g_helpViewMaker = maker; }
