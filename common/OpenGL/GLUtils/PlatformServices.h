// The services the engine calls on the platform; the platform layer defines them.
#pragma once

#include <string>

// Stops the process (abort) with "gl context error!" unless the engine's GL context is current
// on the calling thread. Called at the start of every operation that issues GL calls.
void checkOpenGLContext();

// 2 once the engine's OpenGL ES 2 context exists, 0 before.
int getOpenGLVersion();

// The source text of a shader file from the process-wide shader-source manager (empty and
// logged for an unknown name).
std::string getPlatformShaderSource(const std::string& name);

// Prints a marker for the tests that drive the program from another process, as the screens'
// markers are printed (a line on stdout when the tests ask for markers). Any thread.
void printPlatformTestMarker(const char* marker);

// The Documents folder as UTF-8 text; the argument is ignored.
std::string getPlatformDocumentRootFolder(const std::string& ignored);

// The whole bundle resource of that name ("programs_data.bin"); empty when missing or unreadable.
std::string readResourceFileToString(const std::string& name);

// The generation of the engine's GL context: it changes only when that context is replaced. Mesa
// reuses GL names in a new context, so holders of GL names forget (never delete) them once it
// changed; other contexts in the engine context's share group leave it alone.
unsigned getGLContextGeneration();

// Engine work off the render loop holds the engine's GL context only while it holds the GL lock
// (see GLWorkScope). Makes the engine's context current on the calling thread, waiting while
// another thread holds it; answers whether this call made it current (false when it already was,
// when there is no engine context, or when its holder did not give it back in time).
bool acquireOpenGLContext();
// Detaches the engine's context from the calling thread.
void releaseOpenGLContext();
// Whether the engine's context is current on the calling thread.
bool isOpenGLContextCurrent();
