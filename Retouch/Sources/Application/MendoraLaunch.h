// The program's start: the command line, the hand-over to a running instance, the engine's registrations, the application's run.
#pragma once

// The program's name, which its folders and settings take; fixed first thing in its process.
constexpr char KMendoraProgramName[] = "mendora";

// Registers the engine's session types, installs its tools and the program's menu factory; once per
// process, before the first session is read or tool made.
void prepareEngine();

// Runs `mendora [FILE] | --action TYPE | --help`. A running instance of the user's takes the
// request over its socket, before this start loads presets or touches the store, and this start
// ends. Otherwise the application runs over the system clock with the application delegate
// until its window is closed, taking the requests of later starts. A live instance that does not
// answer ends this start with a message and status 3: two instances never share one store. The
// process's exit status (2 for a usage error).
int runMendora(int argc, const char* const* argv);
