// BGRA ↔ RGBA in place.
#pragma once

// Exchanges bytes 0 and 2 of width × height four-byte pixels; nothing when there is no whole pixel
// (a side of 0 or below).
void swapRedBlue(void* pixels, int width, int height);
