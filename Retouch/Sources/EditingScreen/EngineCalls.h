// Calls into the engine as the editing screens make them: failures caught and logged, reports queued to the root menu.
#pragma once

#include <functional>

class RootMenu;

// Runs a call into the engine; false (logged with what was being done) when it threw
// PhotoEditorError, whose kind goes to errorKind.
bool callEngine(const char* what, const std::function<void()>& call, int& errorKind);

// Any thread: the call reaches the installed root menu on the main thread, in order with the other
// calls and the menu bridges' steps (the engine's switches cause both); the caller does not wait.
// Dropped when no root menu is installed by then.
void toRootMenu(std::function<void(RootMenu&)> call);
