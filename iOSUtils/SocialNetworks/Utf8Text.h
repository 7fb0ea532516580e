// Whether bytes from outside (an answer's body, a deciphered value) read as UTF-8 text.
#pragma once

#include <string_view>

// Strict UTF-8: no overlong forms, no surrogates, nothing above U+10FFFF.
bool isValidUtf8(std::string_view bytes);
