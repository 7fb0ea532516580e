// Shrinking undo blobs before they go to a file, and restoring them after reading.
#pragma once

// A compressed blob is the 12 characters "CoMpSigIqTX1", the unpacked length as 32-bit little-endian,
// and one zlib stream of the blob in the delta-plane form; anything else is a raw blob, stored as is.
// Each function takes the blob and its length by reference and changes both in place.

// Allocates the process-wide private compression buffer (600,000 bytes) once; later calls do
// nothing. The undo file store calls it when it is first initialised.
void initUndoPrivateCompressionBuffer();

// Compresses a blob from the C allocator in place when it shrinks to two thirds; with mayReallocate
// the buffer is replaced by one of exactly the compressed size. Smaller blobs always stay raw.
void UndoCompress(void*& data, int& length, bool mayReallocate);

// On success points data at the private buffer (never to be freed; valid until the next call, so
// callers serialise their calls) and leaves the caller's buffer untouched and the caller's.
void UndoPrivateBufferCompress(const void*& data, int& length);

// Replaces a compressed blob from the C allocator by a new, unpacked one; leaves a raw blob, and a
// compressed one that does not inflate to its stated length, unchanged.
void UndoDecompressRealloc(void*& data, int& length);
