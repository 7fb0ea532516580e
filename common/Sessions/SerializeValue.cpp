// The typed values of session documents: their type tags, texts and parsing.
#include "Sessions/SerializeValue.h"

#include <algorithm>
#include <sstream>
#include <type_traits>

#include "algotest/algotest/algotest_log.h"

namespace {

constexpr int KPrecision = 53;

std::ostringstream numberStream() {
  std::ostringstream out;
  out.precision(KPrecision);
  return out;
}

void writeText(SessionStorage* storage, const std::string& key, const std::string& tag, std::string text) {
  storage->serializeTypedString(key, tag, text, text);
}

// Left in place by the storage when the entry is there but broken (a control character that no
// written text holds).
const std::string KBrokenEntry = "\x01";

// The stored text, empty for a missing entry; false for a broken one. The storage has logged both.
bool readText(SessionStorage* storage, const std::string& key, const std::string& tag, std::string& text) {
  text = KBrokenEntry;
  storage->serializeTypedString(key, tag, text, "");
  return text != KBrokenEntry;
}

void logUnreadable(const std::string& key, const std::string& tag, const std::string& text) {
  algotest::logError(__FILE__, __LINE__, "serializeValue", "Broken entry \"%s\": \"%s\" is no %s value.",
                     key.c_str(), text.c_str(), tag.c_str());
}

// Parses the whole value with parse(in, parsed); the member changes only when that succeeds and
// nothing but blanks follows ("1x" is no bool, "(3;4)z" no vector).
template <class T, class Parse>
void readValue(SessionStorage* storage, const std::string& key, const std::string& tag, T& value, Parse parse) {
  std::string text;
  if (!readText(storage, key, tag, text) || text.empty()) return;
  std::istringstream in(text);
  T parsed{};
  if (parse(in, parsed) && (in >> std::ws).eof()) {
    value = std::move(parsed);
  } else {
    logUnreadable(key, tag, text);
  }
}

template <class T>
void serializeNumber(SessionStorage* storage, const std::string& key, const std::string& tag, T& value) {
  if (!storage->isLoading()) {
    std::ostringstream out = numberStream();
    // A float is printed widened, so the text is its exact decimal value.
    if constexpr (std::is_same_v<T, float>) {
      out << static_cast<double>(value);
    } else {
      out << value;
    }
    writeText(storage, key, tag, out.str());
    return;
  }
  readValue(storage, key, tag, value, [](std::istream& in, T& parsed) { return static_cast<bool>(in >> parsed); });
}

template <class T>
void serializeVect2(SessionStorage* storage, const std::string& key, const std::string& tag, vect2<T>& value) {
  if (!storage->isLoading()) {
    std::ostringstream out = numberStream();
    if constexpr (std::is_same_v<T, float>) {
      out << "(" << static_cast<double>(value.x) << ";" << static_cast<double>(value.y) << ")";
    } else {
      out << "(" << value.x << ";" << value.y << ")";
    }
    writeText(storage, key, tag, out.str());
    return;
  }
  readValue(storage, key, tag, value, [](std::istream& in, vect2<T>& parsed) {
    char open = 0, separator = 0, close = 0;
    const bool read = static_cast<bool>(in >> open >> parsed.x >> separator >> parsed.y >> close);
    return read && open == '(' && separator == ';' && close == ')';
  });
}

// "( count e1 e2 ... )": items are written by writeItem and read by readItem, which returns false
// when the text runs out; a count the text does not hold is a broken entry.
template <class Container, class WriteItem, class ReadItem>
void serializeList(SessionStorage* storage, const std::string& key, const std::string& tag, Container& value,
                   WriteItem writeItem, ReadItem readItem) {
  if (!storage->isLoading()) {
    std::ostringstream out = numberStream();
    out << "( " << value.size();
    for (const auto& item : value) writeItem(out, item);
    out << " )";
    writeText(storage, key, tag, out.str());
    return;
  }
  std::string text;
  if (!readText(storage, key, tag, text)) return;
  if (text.empty()) {
    value.clear();
    return;
  }
  std::istringstream in(text);
  Container parsed;
  char bracket;
  long count = -1;
  bool complete = static_cast<bool>(in >> bracket >> count) && count >= 0;
  for (long i = 0; complete && i < count; ++i) complete = readItem(in, parsed);
  complete = complete && static_cast<bool>(in >> bracket);
  if (!complete) {
    logUnreadable(key, tag, text);
    return;
  }
  value = std::move(parsed);
}

const std::pair<char, const char*> KEscapes[] = {{' ', "dm"}, {'"', "qt"}, {'&', "am"}, {'\'', "ap"},
                                                 {'\0', "nb"}, {'<', "lt"}, {'>', "gt"}};

std::string escapeText(const std::string& text) {
  std::string escaped;
  for (char c : text) {
    const char* sequence = nullptr;
    for (const auto& [character, code] : KEscapes) {
      if (c == character) sequence = code;
    }
    if (sequence) {
      escaped += '&';
      escaped += sequence;
    } else {
      escaped += c;
    }
  }
  return escaped;
}

// Each "&" starts three characters; the second and third select the character, and an unknown
// pair gives the second character itself. False when the last "&" is cut short.
bool unescapeText(const std::string& text, std::string& unescaped) {
  for (size_t i = 0; i < text.size();) {
    if (text[i] != '&') {
      unescaped += text[i++];
      continue;
    }
    if (text.size() - i < 3) return false;
    char decoded = text[i + 1];
    for (const auto& [character, code] : KEscapes) {
      if (text[i + 1] == code[0] && text[i + 2] == code[1]) decoded = character;
    }
    unescaped += decoded;
    i += 3;
  }
  return true;
}

}  // namespace

void serializeValue(SessionStorage* storage, const std::string& key, int& value) {
  serializeNumber(storage, key, "int", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, unsigned int& value) {
  serializeNumber(storage, key, "uint", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, unsigned long& value) {
  serializeNumber(storage, key, "ulong", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, float& value) {
  serializeNumber(storage, key, "float", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, double& value) {
  serializeNumber(storage, key, "double", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, bool& value) {
  serializeNumber(storage, key, "bool", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, std::string& value) {
  if (!storage->isLoading()) {
    writeText(storage, key, "str", escapeText(value));
    return;
  }
  // Only the first word counts: the escaped text holds no blank, so anything after one is foreign.
  std::string text;
  if (!readText(storage, key, "str", text)) return;
  std::istringstream in(text);
  std::string word;
  in >> word;
  std::string unescaped;
  if (!unescapeText(word, unescaped)) {
    algotest::logError(__FILE__, __LINE__, "serializeValue", "Broken entry \"%s\": \"%s\" ends inside an escape.",
                       key.c_str(), word.c_str());
    return;
  }
  value = unescaped;
}

void serializeValue(SessionStorage* storage, const std::string& key, vect2<float>& value) {
  serializeVect2(storage, key, "fvect2", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, vect2<int>& value) {
  serializeVect2(storage, key, "ivect2", value);
}

void serializeValue(SessionStorage* storage, const std::string& key, std::vector<int>& value) {
  serializeList(
      storage, key, "vector(int)", value, [](std::ostream& out, int item) { out << ' ' << item; },
      [](std::istream& in, std::vector<int>& parsed) {
        int item;
        if (!(in >> item)) return false;
        parsed.push_back(item);
        return true;
      });
}

void serializeValue(SessionStorage* storage, const std::string& key, std::vector<bool>& value) {
  serializeList(
      storage, key, "vector(bool)", value, [](std::ostream& out, bool item) { out << ' ' << (item ? 1 : 0); },
      [](std::istream& in, std::vector<bool>& parsed) {
        bool item;
        if (!(in >> item)) return false;
        parsed.push_back(item);
        return true;
      });
}

void serializeValue(SessionStorage* storage, const std::string& key, std::map<int, int>& value) {
  serializeList(
      storage, key, "map(int,int)", value,
      [](std::ostream& out, const std::pair<const int, int>& item) { out << ' ' << item.first << ' ' << item.second; },
      [](std::istream& in, std::map<int, int>& parsed) {
        int itemKey, itemValue;
        if (!(in >> itemKey >> itemValue)) return false;
        parsed[itemKey] = itemValue;
        return true;
      });
}

void serializeValue(SessionStorage* storage, const std::string& key, const int& value) {
  int copy = value;
  serializeValue(storage, key, copy);
}

unsigned long boundedItemCount(SessionStorage* group, const std::string& key, unsigned long count,
                               const std::string& prefix, bool nullItems) {
  // Counted, not taken from the highest index: one entry with a huge index must not make the
  // reader walk (and log) millions of missing items.
  unsigned long held = 0;
  for (const std::string& name : group->getObjectEntryNames()) {
    if (name.compare(0, prefix.size(), prefix) != 0) continue;
    const std::string index = name.substr(prefix.size());
    if (index.empty() || index.find_first_not_of("0123456789") != std::string::npos || index.size() > 18) continue;
    ++held;
  }
  // A null item is stored as no entry at all; a list may hold a few, not millions between two entries.
  const unsigned long bound = nullItems ? 2 * held + 1 : held;
  if (count > bound) {
    algotest::logError(__FILE__, __LINE__, "serializeValue",
                       "Group \"%s\" states %lu items but holds %lu item entries; reading %lu.", key.c_str(),
                       count, held, bound);
    return bound;
  }
  return count;
}
