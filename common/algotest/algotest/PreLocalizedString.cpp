// Argument access of pre-localised messages.
#include "algotest/algotest/PreLocalizedString.h"

#include <cstdlib>

#include "algotest/algotest/algotest_log.h"

// The argument count is the length of order, not the number of distinct strings. For strings {A,
// B} and order {0, 1, 0} there are three arguments, and arguments 0 and 2 share A.
PreLocalizedString::PreLocalizedString(std::string format, std::vector<LocString> strings, std::vector<int> order)
    : m_stringsNumber(static_cast<int>(order.size())),
      m_format(std::move(format)),
      m_strings(std::move(strings)),
      m_order(std::move(order)) {
  // A bad index aborts the process, so argument() can later index m_strings through m_order
  // without checking the entry.
  for (int index : m_order) {
    if (index < 0 || index >= static_cast<int>(m_strings.size())) {
      ALGOTEST_LOG_ERROR("String index %d is out of range [0,%zu)", index, m_strings.size());
      std::abort();
    }
  }
}

const PreLocalizedString::LocString* PreLocalizedString::argument(int i) const {
  // An argument index outside the order gives null; the public accessors turn that into false, no
  // change, or null.
  if (i < 0 || i >= static_cast<int>(m_order.size())) return nullptr;
  return &m_strings[m_order[i]];
}

PreLocalizedString::LocString* PreLocalizedString::argument(int i) {
  // The non-const form reuses the const one, so the bounds check lives in one place.
  return const_cast<LocString*>(static_cast<const PreLocalizedString*>(this)->argument(i));
}

bool PreLocalizedString::needsLocalizeString(int i) const {
  const LocString* string = argument(i);
  // Because arguments can share a string, marking argument 0 of the example above as localized
  // also makes argument 2 report that it needs no translating.
  return string && string->needsLocalization && !string->localized;
}

void PreLocalizedString::setLocalizedFlag(int i, bool localized) {
  if (LocString* string = argument(i)) string->localized = localized;
}

std::string* PreLocalizedString::getString(int i) {
  // The vector is never resized after construction, so the returned pointer stays valid for as
  // long as the object lives.
  LocString* string = argument(i);
  return string ? &string->text : nullptr;
}
