// The engine's AES-256 cipher in ECB mode over whole 16-byte blocks: the shader resources use it,
// and the program's enciphered data.
#pragma once

#include <string>

// Texts are enciphered block by block with one key, without chaining or padding mode: a text
// whose length is not a multiple of 16 gets padding bytes up to the next block, and deciphering
// keeps every byte of every block. The key's first 32 bytes are the 256-bit key (a shorter key is
// padded with zero bytes).
//
// This keeps the sources out of plain sight in the bundle; it is not a protection against anyone
// who holds the program, which must carry the key.

// The deciphered text, its length rounded up to a multiple of 16 with padding bytes (the shader
// resources pad with zero bytes); nothing is removed from its end.
std::string decryptString(const std::string& text, const std::string& key, char paddingByte = '\0');

// The enciphered text, its length rounded up to a multiple of 16 with padding bytes before
// enciphering (the build's resource tool pads with zero bytes).
std::string encryptString(const std::string& text, const std::string& key, char paddingByte = '\0');
