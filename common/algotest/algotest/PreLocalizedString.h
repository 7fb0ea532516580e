// A user-visible message of the engine, prepared for translation by the screens.
#pragma once

#include <string>
#include <vector>

// A format text with one "%s" per argument and the argument strings that fill it, each marked
// whether it is a key still to be translated. The screens translate the marked arguments in place
// and then fill the format in order. Several arguments may name the same string and then share
// its text and flags.
class PreLocalizedString {
 public:
  struct LocString {
    bool needsLocalization = false;
    bool localized = false;
    std::string text;
  };

  // order[i] is the index in strings of argument i; every entry must name one of strings.
  PreLocalizedString(std::string format, std::vector<LocString> strings, std::vector<int> order);

  std::string getFormat() const { return m_format; }
  int stringsNumber() const { return m_stringsNumber; }
  // True when argument i exists and still needs translating.
  bool needsLocalizeString(int i) const;
  // Ignored when argument i does not exist.
  void setLocalizedFlag(int i, bool localized);
  // The text of argument i, for the caller to replace; null when it does not exist.
  std::string* getString(int i);

 private:
  LocString* argument(int i);
  const LocString* argument(int i) const;

  int m_stringsNumber;
  std::string m_format;
  std::vector<LocString> m_strings;
  std::vector<int> m_order;
};
