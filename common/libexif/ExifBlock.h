// The EXIF metadata of one photo, carried through an edit and written back into saved JPEG files.
#pragma once

#include <libexif/exif-data.h>

class ExifBlockTestApi;

// Reads the EXIF block of an opened image, keeps an editable copy of it, updates the entries an
// edit changes (orientation, pixel size, modification time, software) and writes the copy back,
// either into a JPEG file or as a stand-alone APP1 segment. The data read is never changed.
class ExifBlock {
 public:
  // addExifToFile results besides 0.
  static constexpr int KCannotOpenImage = -1;
  static constexpr int KCannotCreateOutput = -2;
  static constexpr int KCannotWriteMarker = -3;
  static constexpr int KCannotWriteLengthHigh = -4;
  static constexpr int KCannotWriteLengthLow = -5;
  static constexpr int KCannotWriteExif = -6;
  static constexpr int KCannotCopyImage = -7;
  static constexpr int KCannotRename = -8;
  // The encoded copy is larger than one APP1 segment can hold.
  static constexpr int KExifTooLarge = -9;
  // The file is not a JPEG whose marker segments lead to the image data.
  static constexpr int KNotAJpeg = -10;

  ExifBlock() = default;
  ExifBlock(const ExifBlock&) = delete;
  ExifBlock& operator=(const ExifBlock&) = delete;
  ~ExifBlock();

  // Loads the EXIF data of an image file, or of the bytes of an EXIF block, and makes the
  // editable copy: 0 when the copy was made, -1 otherwise.
  int readFromFile(const char* path);
  int readFromBuffer(void* data, unsigned long size);
  int prepareNewExifData();

  // The orientation of the data read, 0 ("Top-left") to 7 ("Left-bottom"); 0 when unknown.
  int getOrientation();

  // Updates the copy for a saved image of that size, whose pixels are already upright; the copy
  // is big-endian afterwards.
  void setExifTags(unsigned int width, unsigned int height);
  void setNormalOrientation();
  void setModifyTime();
  // Update the pixel-size entries only where the data has them.
  void setPixelXYDimension(unsigned int width, unsigned int height);
  void setWidthLenght(unsigned int width, unsigned int height);
  // Sets one entry of the copy from size bytes of values in the processor's byte order: 0 or -1.
  int addEntry(ExifIfd ifd, ExifTag tag, ExifFormat format, unsigned int size, unsigned char* data);

  // Puts the copy into the JPEG file at path in place of its JFIF or EXIF header: 0 on success or
  // when there is no data, one of the negative codes above otherwise (the file is then untouched).
  int addExifToFile(const char* path);
  // Returns in out a malloc'ed APP1 segment after a start-of-image marker, holding the copy; out
  // is left unchanged when there is no data or the copy does not fit. The source is not used.
  int addExifToFileBuffer(const void* source, unsigned long sourceSize, void** out, unsigned long& outSize);
  // Copies the entries of one IFD of the data read into the same IFD of newData (an ExifData*).
  static void copyContent(ExifContent* content, void* newData);

 private:
  friend class ExifBlockTestApi;

  // Keeps loaded as the data read (dropping earlier data) and makes the copy.
  int takeLoadedData(ExifData* loaded);
  void releaseData();
  static ExifEntry* copyEntry(ExifEntry* source);
  void setNormalWidthHeight(unsigned int width, unsigned int height);
  // Gives the copy's entries ifd/widthTag and ifd/heightTag the two values, when both exist.
  void setSizePair(ExifIfd ifd, ExifTag widthTag, ExifTag heightTag, unsigned int width, unsigned int height);

  ExifData* m_exif_data = nullptr;
  ExifData* m_new_exif_data = nullptr;
  ExifByteOrder m_data_byte_order = EXIF_BYTE_ORDER_INTEL;
  // Values handed to addEntry are in the processor's order.
  ExifByteOrder m_value_byte_order = EXIF_BYTE_ORDER_INTEL;
};
