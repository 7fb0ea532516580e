// The engine GL layer's program slots, default programs and program factories.
#pragma once

#include "algotest/algotest/DefaultProgram.h"
#include "algotest/algotest/LazyProgram.h"

#include <memory>
#include <string>

namespace algotest {
namespace MyGL {

// The program the drawing functions use; null when they should take a default one. Set by
// PushProgram and, for the length of one call, by a drawing function. Not owned.
Program* getCurrentProgram();
void setCurrentProgram(Program* program);

// The text drawer's program slot; nothing fills it, so text is drawn with no program of its own.
Program* getTextProgram();

// "single_tex.vsh" with "single_tex.fsh", and "no_tex.vsh" with "no_tex.fsh": created on first
// use (and again in a new GL context), kept by the layer until releaseResources().
Program* getDefaultTextureProgram();
Program* getDefaultColorProgram();

// A program compiled from two shader files of the platform's shader sources; a failure ends the
// process (the engine cannot draw without it).
std::unique_ptr<DefaultProgram> createProgramFromResources(const std::string& vertexName,
                                                           const std::string& fragmentName);
std::unique_ptr<LazyProgram> createLazyProgram(const std::string& vertexSource, const std::string& fragmentSource);

// Empties the current-program slot (it never owns its program) and deletes the programs the
// layer keeps; part of releaseResources().
void releasePrograms();

}  // namespace MyGL
}  // namespace algotest
