// The GL error conventions of the engine: pending errors are fatal, errors of a call are reported.
#pragma once

#include <GLES2/gl2.h>

namespace algotest {
namespace MyGL {

// Logs one GL error with the file, line and text of the failing call; 0 logs nothing.
void dumpGLError(const char* file, int line, const char* text, GLenum error);

// Drains the GL error flag, logging every error; returns the last one (0 when none). Never fatal:
// drawing goes on after a failed call.
GLenum checkGLError(const char* file, int line, const char* text);

// An operation that starts GL work calls this first: an error left pending by earlier code is
// logged and ends the process (abort), since the state it left is unknown.
void checkUnhandledGLErrors();

}  // namespace MyGL
}  // namespace algotest

// The report after one GL call, naming the call by its text. Call sites pass no file name.
#define MYGL_CHECK(callText) ::algotest::MyGL::checkGLError("", __LINE__, callText)
