// Reading, editing and writing back the EXIF block of a photo with libexif.
#include "libexif/ExifBlock.h"

#include <libexif/exif-mem.h>
#include <libexif/exif-utils.h>
#include <sys/stat.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <memory>
#include <string>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "libexif/JpegHeaderLayout.h"
#include "libexif/ReplacementFile.h"

namespace {

// An APP1 segment's 16-bit length counts itself, so its payload holds at most 65,533 bytes.
constexpr unsigned int KMaxApp1Payload = 0xFFFF - 2;
// The start-of-image marker followed by an APP1 marker: the first four bytes of every output,
// ahead of the two length bytes.
constexpr unsigned char KApp1Start[] = {0xFF, 0xD8, 0xFF, 0xE1};
// The APP0 payload prefix of a JFIF header, its terminating zero included, so five bytes are
// compared.
constexpr char KJfifIdentifier[] = {'J', 'F', 'I', 'F', '\0'};
// The APP1 payload prefix of an EXIF block: the four letters and two zero bytes, so six bytes are
// compared.
constexpr char KExifIdentifier[] = {'E', 'x', 'i', 'f', '\0', '\0'};

// The orientation texts libexif gives for EXIF values 1 to 8, in that order.
constexpr const char* KOrientationTexts[] = {"Top-left", "Top-right", "Bottom-right", "Bottom-left",
                                             "Left-top", "Right-top", "Right-bottom", "Left-bottom"};

// libexif's default allocator, which also made the entries of every data set we hold: entry data
// is allocated and freed through it.
ExifMem* entryMemory() {
  // Made once, on first use, and kept for the life of the process; encode's deleter and the entry
  // helpers go through this same allocator.
  static ExifMem* const memory = exif_mem_new_default();
  return memory;
}

// A new entry owned by the caller; running out of memory here leaves nothing sensible to do.
ExifEntry* newEntry(const char* signature, const char* function) {
  ExifEntry* entry = exif_entry_new();
  if (!entry) {
    algotest::logError(__FILE__, __LINE__, function, "%s: Cant create EXIF entry.", signature);
    std::abort();
  }
  return entry;
}

// Gives the entry its own copy of size bytes of data.
void setEntryData(ExifEntry* entry, const unsigned char* data, unsigned int size, const char* signature,
                  const char* function) {
  entry->data = nullptr;
  entry->size = size;
  // An empty value leaves data null and allocates nothing.
  if (size == 0) return;
  entry->data = static_cast<unsigned char*>(exif_mem_alloc(entryMemory(), size));
  if (!entry->data) {
    algotest::logError(__FILE__, __LINE__, function, "%s: Cant create EXIF entry.", signature);
    std::abort();
  }
  std::memcpy(entry->data, data, size);
}

// The copy encoded as libexif writes an APP1 payload ("Exif" header and TIFF structure).
struct EncodedExif {
  struct Free {
    void operator()(unsigned char* bytes) const { exif_mem_free(entryMemory(), bytes); }
  };
  // Freed through entryMemory() when the EncodedExif goes out of scope, so no early return can
  // leak the encoding.
  std::unique_ptr<unsigned char, Free> bytes;
  unsigned int size = 0;
  // Set when the encoding succeeded but cannot go into one APP1 segment; bytes is then empty.
  bool tooLarge = false;
};

EncodedExif encode(ExifData* copy, const char* function) {
  EncodedExif encoded;
  unsigned char* bytes = nullptr;
  // A null copy leaves bytes null, which is then reported below as an encoding failure.
  if (copy) exif_data_save_data(copy, &bytes, &encoded.size);
  encoded.bytes.reset(bytes);
  // For example, a 70,000-byte encoding is larger than 65,533, so its bytes are freed at once and
  // only tooLarge is left for addExifToFile to turn into KExifTooLarge.
  if (!bytes) {
    algotest::logError(__FILE__, __LINE__, function, "EXIF block could not be encoded");
  } else if (encoded.size > KMaxApp1Payload) {
    algotest::logError(__FILE__, __LINE__, function,
                       "EXIF block of %u bytes does not fit in an APP1 segment (at most %u)", encoded.size,
                       KMaxApp1Payload);
    encoded.bytes.reset();
    encoded.tooLarge = true;
  }
  return encoded;
}

// The whole file, or false with errno set.
bool readWholeFile(FILE* file, std::vector<unsigned char>& contents, struct stat& status) {
  if (fstat(fileno(file), &status) != 0) return false;
  // The buffer is sized from the file's size as fstat reports it; a file that reads shorter than
  // that fails below.
  contents.resize(static_cast<size_t>(status.st_size));
  if (std::fread(contents.data(), 1, contents.size(), file) != contents.size()) {
    // A short read without a stream error is end of file, which leaves errno unset, so EIO gives
    // the caller's strerror something to report.
    if (!std::ferror(file)) errno = EIO;
    return false;
  }
  return true;
}

}  // namespace

ExifBlock::~ExifBlock() { releaseData(); }

void ExifBlock::releaseData() {
  // Both sets are held by reference; unref drops this object's share, and the pointers are cleared
  // so a second call releases nothing twice.
  if (m_exif_data) exif_data_unref(m_exif_data);
  if (m_new_exif_data) exif_data_unref(m_new_exif_data);
  m_exif_data = nullptr;
  m_new_exif_data = nullptr;
}

// A null result from libexif, whatever its cause, reaches takeLoadedData and makes this call
// return -1.
int ExifBlock::readFromFile(const char* path) { return takeLoadedData(exif_data_new_from_file(path)); }

int ExifBlock::readFromBuffer(void* data, unsigned long size) {
  return takeLoadedData(exif_data_new_from_data(static_cast<const unsigned char*>(data), size));
}

int ExifBlock::takeLoadedData(ExifData* loaded) {
  // Both old sets are dropped first, so a failed load leaves no data at all: getOrientation then
  // returns 0 and addExifToFile writes nothing.
  releaseData();
  m_exif_data = loaded;
  // The copy is built in the byte order of the data read, because copyEntry copies entry bytes
  // without converting them.
  m_data_byte_order = loaded ? exif_data_get_byte_order(loaded) : EXIF_BYTE_ORDER_MOTOROLA;
  return prepareNewExifData();
}

int ExifBlock::prepareNewExifData() {
  if (!m_exif_data) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s: m_exif_data == NULL", "int ExifBlock::prepareNewExifData()");
    return -1;
  }
  // Calling this again discards earlier edits and starts a fresh copy from the data read.
  if (m_new_exif_data) exif_data_unref(m_new_exif_data);
  m_new_exif_data = exif_data_new();
  exif_data_set_option(m_new_exif_data, EXIF_DATA_OPTION_FOLLOW_SPECIFICATION);
  exif_data_set_data_type(m_new_exif_data, EXIF_DATA_TYPE_COMPRESSED);
  exif_data_set_byte_order(m_new_exif_data, m_data_byte_order);
  // copyContent runs once for each IFD of the data read, with the new data passed as its user
  // pointer.
  exif_data_foreach_content(m_exif_data, &ExifBlock::copyContent, m_new_exif_data);
  return 0;
}

void ExifBlock::copyContent(ExifContent* content, void* newData) {
  const ExifIfd ifd = exif_content_get_ifd(content);
  // Guards the index into the copy's ifd array, which has EXIF_IFD_COUNT slots.
  if (ifd >= EXIF_IFD_COUNT) return;
  ExifContent* target = static_cast<ExifData*>(newData)->ifd[ifd];
  for (unsigned int i = 0; i < content->count; ++i) {
    ExifEntry* source = content->entries[i];
    // The lookup is in the copy, so a tag already copied from earlier in this same IFD is found
    // here.
    ExifEntry* existing = exif_content_get_entry(target, source->tag);
    if (existing) {
      // A tag that appears twice in one IFD: the later entry wins, as a whole.
      exif_mem_free(entryMemory(), existing->data);
      existing->format = source->format;
      existing->components = source->components;
      setEntryData(existing, source->data, source->size, "static ExifEntry *ExifBlock::copyEntry(ExifEntry *)",
                   "copyEntry");
      continue;
    }
    ExifEntry* copy = copyEntry(source);
    exif_content_add_entry(target, copy);
    // exif_content_add_entry takes its own reference, so dropping ours leaves the IFD as the
    // entry's only owner.
    exif_entry_unref(copy);
  }
}

ExifEntry* ExifBlock::copyEntry(ExifEntry* source) {
  const char* signature = "static ExifEntry *ExifBlock::copyEntry(ExifEntry *)";
  // Tag, format and component count are taken as they are and the data bytes are duplicated, so
  // the copy can be edited without touching the data read.
  ExifEntry* copy = newEntry(signature, __func__);
  copy->tag = source->tag;
  copy->format = source->format;
  copy->components = source->components;
  setEntryData(copy, source->data, source->size, signature, __func__);
  return copy;
}

int ExifBlock::getOrientation() {
  // Nothing was read: unknown, reported as 0.
  if (!m_exif_data) return 0;
  // IFD 0 is tried first; a later IFD is consulted only when the earlier ones lack the tag or give
  // an empty text.
  constexpr ExifIfd KSearchOrder[] = {EXIF_IFD_0, EXIF_IFD_1, EXIF_IFD_EXIF, EXIF_IFD_INTEROPERABILITY};
  char text[1024] = "";
  for (ExifIfd ifd : KSearchOrder) {
    ExifEntry* entry = exif_content_get_entry(m_exif_data->ifd[ifd], EXIF_TAG_ORIENTATION);
    if (!entry) continue;
    // libexif writes the entry's value as text into the buffer, bounded by its 1024 bytes.
    exif_entry_get_value(entry, text, sizeof(text));
    if (text[0] != '\0') break;
  }
  if (text[0] == '\0') return 0;

  // The index is the EXIF value minus one: a text containing "Right-top" matches at index 5, which
  // is EXIF value 6. The match is by substring, so any text that contains one of the eight names
  // counts.
  for (int orientation = 0; orientation < 8; ++orientation) {
    if (std::strstr(text, KOrientationTexts[orientation])) return orientation;
  }
  // A non-empty text naming none of the eight falls back to 0, like a missing tag, after logging.
  algotest::logError(__FILE__, __LINE__, __func__, "%s: bad orientation", "int ExifBlock::getOrientation()");
  return 0;
}

void ExifBlock::setExifTags(unsigned int width, unsigned int height) {
  // Each step works on the copy and logs and returns on its own when there is none.
  setNormalOrientation();
  setNormalWidthHeight(width, height);
  setModifyTime();
  // Seven bytes with no terminating zero, so the ASCII entry gets seven components.
  unsigned char software[] = {'R', 'e', 't', 'o', 'u', 'c', 'h'};
  addEntry(EXIF_IFD_0, EXIF_TAG_SOFTWARE, EXIF_FORMAT_ASCII, sizeof(software), software);
  // Every block we write is big-endian.
  if (m_data_byte_order != EXIF_BYTE_ORDER_MOTOROLA) {
    m_data_byte_order = EXIF_BYTE_ORDER_MOTOROLA;
    // libexif converts the entries already in the copy to the new order; m_data_byte_order changes
    // with it, so later addEntry calls swap their values into big-endian as well.
    exif_data_set_byte_order(m_new_exif_data, EXIF_BYTE_ORDER_MOTOROLA);
  }
}

void ExifBlock::setNormalWidthHeight(unsigned int width, unsigned int height) {
  if (!m_new_exif_data) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s: m_new_exif_data not initialized",
                       "void ExifBlock::setNormalWidthHeight(unsigned int, unsigned int)");
    return;
  }
  setPixelXYDimension(width, height);
  setWidthLenght(width, height);
}

void ExifBlock::setNormalOrientation() {
  if (!m_new_exif_data) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s: m_new_exif_data not initialized",
                       "void ExifBlock::setNormalOrientation()");
    return;
  }
  // The saved pixels are already turned upright.
  unsigned short topLeft = 1;
  // The short's own bytes in processor order; addEntry swaps them when the copy is big-endian, so
  // the stored value is 1 either way.
  auto* value = reinterpret_cast<unsigned char*>(&topLeft);
  addEntry(EXIF_IFD_0, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, sizeof(topLeft), value);
  // IFD 1 gets the value only when the copy already has an orientation there; it is never created.
  if (exif_content_get_entry(m_new_exif_data->ifd[EXIF_IFD_1], EXIF_TAG_ORIENTATION)) {
    addEntry(EXIF_IFD_1, EXIF_TAG_ORIENTATION, EXIF_FORMAT_SHORT, sizeof(topLeft), value);
  }
}

void ExifBlock::setPixelXYDimension(unsigned int width, unsigned int height) {
  setSizePair(EXIF_IFD_EXIF, EXIF_TAG_PIXEL_X_DIMENSION, EXIF_TAG_PIXEL_Y_DIMENSION, width, height);
}

void ExifBlock::setWidthLenght(unsigned int width, unsigned int height) {
  setSizePair(EXIF_IFD_0, EXIF_TAG_IMAGE_WIDTH, EXIF_TAG_IMAGE_LENGTH, width, height);
}

void ExifBlock::setSizePair(ExifIfd ifd, ExifTag widthTag, ExifTag heightTag, unsigned int width, unsigned int height) {
  if (!m_new_exif_data) return;
  ExifEntry* widthEntry = exif_content_get_entry(m_new_exif_data->ifd[ifd], widthTag);
  // Both tags must already be in the copy: a photo without them gets neither, and one with only a
  // width gets nothing either.
  if (!widthEntry || !exif_content_get_entry(m_new_exif_data->ifd[ifd], heightTag)) return;
  // The first bytes of each number in the processor's order: a SHORT entry takes the low 16 bits.
  const ExifFormat format = widthEntry->format;
  // The width entry's format sets the size of both values: 2 bytes for SHORT, 4 for LONG, so a
  // width of 4000 in a LONG entry takes all four bytes of width.
  const unsigned int size = exif_format_get_size(format);
  addEntry(ifd, widthTag, format, size, reinterpret_cast<unsigned char*>(&width));
  addEntry(ifd, heightTag, format, size, reinterpret_cast<unsigned char*>(&height));
}

void ExifBlock::setModifyTime() {
  if (!m_new_exif_data) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s: m_new_exif_data not initialized",
                       "void ExifBlock::setModifyTime()");
    return;
  }
  ExifContent* ifd0 = m_new_exif_data->ifd[EXIF_IFD_0];
  // Removing the old entry first leaves exactly one DateTime in IFD 0, even when the data read had
  // one.
  if (ExifEntry* old = exif_content_get_entry(ifd0, EXIF_TAG_DATE_TIME)) exif_content_remove_entry(ifd0, old);
  ExifEntry* entry = newEntry("void ExifBlock::setModifyTime()", __func__);
  entry->tag = EXIF_TAG_DATE_TIME;
  // The entry goes into IFD 0 before it is initialized, because exif_entry_initialize does nothing
  // for an entry that has no parent or already has data.
  exif_content_add_entry(ifd0, entry);
  // libexif fills in the current local time.
  exif_entry_initialize(entry, EXIF_TAG_DATE_TIME);
  // IFD 0 keeps its own reference from exif_content_add_entry.
  exif_entry_unref(entry);
}

int ExifBlock::addEntry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned int size, unsigned char* data) {
  const char* signature = "int ExifBlock::addEntry(ExifIfd, ExifTag, ExifFormat, unsigned int, unsigned char *)";
  // data may not be null, even when size is 0.
  if (!m_new_exif_data || !data) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s: m_new_exif_data == NULL or data == NULL", signature);
    return -1;
  }
  ExifContent* content = m_new_exif_data->ifd[ifd];
  ExifEntry* entry = exif_content_get_entry(content, tag);
  if (entry) {
    // An existing entry keeps its format.
    exif_mem_free(entryMemory(), entry->data);
  } else {
    entry = newEntry(signature, __func__);
    entry->tag = tag;
    entry->format = format;
    exif_content_add_entry(content, entry);
    exif_entry_unref(entry);
  }
  // Components are counted from the format passed in, rounding down: 7 ASCII bytes give 7, 4 bytes
  // of SHORT give 2, and a format with no size in libexif gives 0.
  const unsigned int valueSize = exif_format_get_size(format);
  entry->components = valueSize ? size / valueSize : 0;
  setEntryData(entry, data, size, signature, __func__);
  // Values arrive in m_value_byte_order; when the copy's order differs, they are swapped in place,
  // component by component, after being copied.
  if (m_data_byte_order != m_value_byte_order) {
    exif_array_set_byte_order(format, entry->data, entry->components, m_value_byte_order, m_data_byte_order);
  }
  return 0;
}

int ExifBlock::addExifToFile(const char* path) {
  // No data read: the file is left alone and the call counts as a success.
  if (!m_exif_data) return 0;

  std::vector<unsigned char> original;
  struct stat status;
  {
    FILE* input = std::fopen(path, "rb");
    if (!input) {
      algotest::logError(__FILE__, __LINE__, __func__, "cannot open %s: %s", path, std::strerror(errno));
      return KCannotOpenImage;
    }
    const bool read = readWholeFile(input, original, status);
    // Saved before fclose, which may change errno.
    const int readError = errno;
    std::fclose(input);
    if (!read) {
      algotest::logError(__FILE__, __LINE__, __func__, "cannot read %s: %s", path, std::strerror(readError));
      return KCannotCopyImage;
    }
  }

  JpegHeaderLayout layout;
  std::string problem;
  // The whole file is checked before any output is created, so a file that is not a JPEG leaves
  // nothing behind.
  if (!layout.parse(original.data(), original.size(), problem)) {
    algotest::logError(__FILE__, __LINE__, __func__, "%s is not a JPEG file the EXIF block can go into: %s", path,
                       problem.c_str());
    return KNotAJpeg;
  }

  const EncodedExif exif = encode(m_new_exif_data, __func__);
  // An oversized copy and an encoding failure get different codes; in both cases nothing has been
  // created yet.
  if (!exif.bytes) return exif.tooLarge ? KExifTooLarge : KCannotWriteExif;

  // From here the original is replaced only by replaceOriginal; any earlier return lets the
  // destructor remove the temporary file.
  ReplacementFile output(path);
  // st_mode from the input's fstat gives the new file the original's permission bits.
  if (!output.create(status.st_mode)) {
    algotest::logError(__FILE__, __LINE__, __func__, "cannot create %s: %s", output.temporaryPath().c_str(),
                       std::strerror(errno));
    return KCannotCreateOutput;
  }
  // The length counts its own two bytes: a 1000-byte encoding gives 1002, written as 0x03 and then
  // 0xEA. encode keeps the size at most 65,533, so the length fits in 16 bits.
  const unsigned int segmentLength = exif.size + 2;
  const unsigned char lengthHigh = static_cast<unsigned char>(segmentLength >> 8);
  const unsigned char lengthLow = static_cast<unsigned char>(segmentLength & 0xFF);
  int failure = 0;
  // The start-of-image marker is written here, which is why the original's first two bytes are
  // never copied: the layout's segments begin after them.
  if (!output.write(KApp1Start, sizeof(KApp1Start))) {
    failure = KCannotWriteMarker;
  } else if (!output.write(&lengthHigh, 1)) {
    failure = KCannotWriteLengthHigh;
  } else if (!output.write(&lengthLow, 1)) {
    failure = KCannotWriteLengthLow;
  } else if (!output.write(exif.bytes.get(), exif.size)) {
    failure = KCannotWriteExif;
  }
  // The new APP1 takes the place of the JFIF header and of any EXIF block the file had.
  for (const JpegHeaderLayout::Segment& segment : layout.segments()) {
    // Each step runs only while nothing has failed, so failure holds the code of the first step
    // that failed.
    if (failure) break;
    if (JpegHeaderLayout::isApplicationSegment(original.data(), segment, 0, KJfifIdentifier, sizeof(KJfifIdentifier)) ||
        JpegHeaderLayout::isApplicationSegment(original.data(), segment, 1, KExifIdentifier, sizeof(KExifIdentifier))) {
      continue;
    }
    // Every other header segment is copied whole, fill bytes included, in its original order.
    if (!output.write(original.data() + segment.offset, segment.size)) failure = KCannotCopyImage;
  }
  // Everything from the start-of-scan marker to the end of the file is copied unchanged.
  if (!failure && !output.write(original.data() + layout.scanOffset(), original.size() - layout.scanOffset())) {
    failure = KCannotCopyImage;
  }
  // finish flushes and syncs before the rename, so a renamed file is never incomplete.
  if (!failure && !output.finish()) failure = KCannotCopyImage;
  if (failure) {
    algotest::logError(__FILE__, __LINE__, __func__, "cannot write %s (%d): %s", output.temporaryPath().c_str(),
                       failure, std::strerror(errno));
    // Returning here without replaceOriginal leaves the original untouched; the temporary file is
    // removed when output is destroyed.
    return failure;
  }
  if (!output.replaceOriginal()) {
    algotest::logError(__FILE__, __LINE__, __func__, "cannot rename %s to %s: %s", output.temporaryPath().c_str(), path,
                       std::strerror(errno));
    return KCannotRename;
  }
  return 0;
}

int ExifBlock::addExifToFileBuffer(const void* /*source*/, unsigned long /*sourceSize*/, void** out,
                                   unsigned long& outSize) {
  // Returns 0 in every case; only out tells the caller whether a segment was made.
  if (!m_exif_data) return 0;
  const EncodedExif exif = encode(m_new_exif_data, __func__);
  if (!exif.bytes) return 0;
  // Four marker bytes, two length bytes and the payload: a 1000-byte encoding makes a 1006-byte
  // buffer.
  const unsigned long total = sizeof(KApp1Start) + 2 + exif.size;
  // The buffer comes from malloc, so the caller releases it with free.
  auto* segment = static_cast<unsigned char*>(std::malloc(total));
  if (!segment) {
    algotest::logError(__FILE__, __LINE__, __func__, "cannot allocate %lu bytes for the EXIF segment", total);
    return 0;
  }
  // The same length rule as in addExifToFile: the payload plus the two length bytes, written
  // big-endian into bytes 4 and 5.
  const unsigned int segmentLength = exif.size + 2;
  std::memcpy(segment, KApp1Start, sizeof(KApp1Start));
  segment[4] = static_cast<unsigned char>(segmentLength >> 8);
  segment[5] = static_cast<unsigned char>(segmentLength & 0xFF);
  std::memcpy(segment + 6, exif.bytes.get(), exif.size);
  *out = segment;
  outSize = total;
  return 0;
}
