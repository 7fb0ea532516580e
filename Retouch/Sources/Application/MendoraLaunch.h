// The program's start: the command line, the engine's registrations, the application's run.
#pragma once

#include <optional>
#include <string>

// What `mendora [FILE]` was asked: the file to open, when one was given. Nothing (with the usage
// on standard error) for more than one argument.
struct LaunchArguments {
  bool valid = true;
  std::optional<std::string> file;
};
LaunchArguments parseLaunchArguments(int argc, const char* const* argv);

// Registers the engine's session types and installs its tools; once per process, before the first
// session is read.
void prepareEngine();

// Runs the program: the application over the system clock with the application delegate, until
// its window is closed. The process's exit status.
int runMendora(int argc, const char* const* argv);
