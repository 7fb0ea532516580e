// sendalix-host: plays the photo application's part for the plug-in, with files in place of its library.
#pragma once

// The plug-in's program name: its settings, sessions and undo files are in folders of this name,
// apart from the program's. Fixed first thing in each process of the plug-in.
constexpr char KPlugInProgramName[] = "sendalix";

// Makes this process the plug-in's before anything of the shared screens or the engine is built:
// its own folders ("sendalix" in place of "mendora") with its sessions in a folder of this process,
// the build variant, the root menu made on demand, the engine's session types and tools, the
// plug-in's menu factory. Once per process.
void preparePlugInProcess();

// Runs `sendalix-host INPUT OUTPUT ADJUSTMENT`: the plug-in's editing screen in a window under the
// host's bar, the photo handed over at the start; Done writes OUTPUT and ADJUSTMENT, Cancel or
// closing the window writes nothing. The process's exit status (sendalix_host::KExit…).
int runSendalixHost(int argc, const char* const* argv);
