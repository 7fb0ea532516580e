// The engine's context follows the GL mutex: current on whichever thread holds it.
#pragma once

// Installs the GL mutex's owner hooks: a thread that takes the mutex without having the engine's
// context current gets it made current, and gives it back when it lets go of the mutex. Engine
// work that takes only the mutex (the removal's screen save and region read) can then draw on
// any thread.
void installEngineContextOnGLMutex();
