// Base64 with the standard alphabet and "=" padding, for the binary entries of session documents.
#pragma once

// The encoded length (length + 2) / 3 * 4, or 0 when capacity is smaller; writes no terminator.
unsigned long base64_encode(const unsigned char* data, unsigned long length, char* out, unsigned long capacity);
// A new buffer from the C allocator holding the decoded bytes, their count in outLength; null when
// length is not a multiple of 4, the text holds a character outside the alphabet or misplaced
// padding, or memory runs out.
unsigned char* base64_decode(const char* text, unsigned long length, unsigned long* outLength);
// The decoded length, or 0 when the text is malformed as above or capacity is too small; nothing
// is written then.
unsigned long base64_decode(const char* text, unsigned long length, unsigned char* out, unsigned long capacity);
// The number of bytes text decodes to, or -1 when it is malformed as above.
long base64_decoded_length(const char* text, unsigned long length);
