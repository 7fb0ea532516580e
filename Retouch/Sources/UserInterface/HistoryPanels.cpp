// The installed maker of the history and EXIF panels.
#include "Retouch/Sources/UserInterface/HistoryPanels.h"

namespace {

// Set and read on the main thread only.
HistoryPanelsMaker* g_historyPanelsMaker = nullptr;

}  // namespace

HistoryPanelsMaker* HistoryPanelsMaker::installed() { return g_historyPanelsMaker; }

void HistoryPanelsMaker::install(HistoryPanelsMaker* maker) { g_historyPanelsMaker = maker; }
