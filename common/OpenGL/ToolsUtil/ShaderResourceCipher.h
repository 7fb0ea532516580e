// The cipher of the shader resources: AES-256 in ECB mode over whole 16-byte blocks.
#pragma once

#include <string>

// The shader resources are enciphered block by block with one key, without chaining or padding
// mode: a text whose length is not a multiple of 16 gets zero bytes up to the next block, and
// deciphering keeps every byte of every block. The key's first 32 bytes are the 256-bit key
// (a shorter key is padded with zero bytes).
//
// This keeps the sources out of plain sight in the bundle; it is not a protection against anyone
// who holds the program, which must carry the key.

// The deciphered text, its length rounded up to a multiple of 16; nothing is removed from its end.
std::string decryptString(const std::string& text, const std::string& key);

// The enciphered text, its length rounded up to a multiple of 16 (the build's resource tool).
std::string encryptString(const std::string& text, const std::string& key);
