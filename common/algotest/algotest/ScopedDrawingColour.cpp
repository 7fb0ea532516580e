// Sets the engine's drawing colour for a scope and puts the previous one back.
#include "algotest/algotest/ScopedDrawingColour.h"

#include <cmath>

#include "algotest/algotest/MyGLState.h"

namespace algotest {

namespace {

uint8_t byteAt(uint32_t value, int shift) {
  return static_cast<uint8_t>((value >> shift) & 0xFF);
}

// Rounds to nearest, so a saved 127.6 goes back as 128.
uint8_t savedByte(float value) {
  return static_cast<uint8_t>(std::lround(value));
}

}  // namespace

// The current colour is read before it is changed; the destructor sets it again.
ScopedDrawingColour::ScopedDrawingColour(uint8_t r, uint8_t g, uint8_t b, uint8_t a) : m_saved(MyGL::getColor4ub()) {
  MyGL::color4ub(r, g, b, a);
}

ScopedDrawingColour::~ScopedDrawingColour() {
  MyGL::color4ub(savedByte(m_saved.x), savedByte(m_saved.y), savedByte(m_saved.z), savedByte(m_saved.w));
}

// For 0x80FF0000 this gives r 0, g 0, b 255 and a 128.
ScopedDrawingColour ScopedDrawingColour::fromAbgr(uint32_t colour) {
  return ScopedDrawingColour(byteAt(colour, 0), byteAt(colour, 8), byteAt(colour, 16), byteAt(colour, 24));
}

// For 0x336699 this gives r 0x33, g 0x66, b 0x99 and alpha 255; the top byte is ignored. Returning
// by value compiles despite the deleted copy because the prvalue is not copied, so one guard
// restores the colour.
ScopedDrawingColour ScopedDrawingColour::fromOpaqueRgb(uint32_t colour) {
  return ScopedDrawingColour(byteAt(colour, 16), byteAt(colour, 8), byteAt(colour, 0), 255);
}

}  // namespace algotest
