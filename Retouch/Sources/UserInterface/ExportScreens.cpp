// The installed maker of the save-and-share screens.
#include "Retouch/Sources/UserInterface/ExportScreens.h"

namespace {

// Set and read on the main thread only.
ExportScreensMaker* g_exportScreensMaker = nullptr;

}  // namespace

ExportScreensMaker* ExportScreensMaker::installed() { return g_exportScreensMaker; }

void ExportScreensMaker::install(ExportScreensMaker* maker) { g_exportScreensMaker = maker; }
