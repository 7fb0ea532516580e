// Writing and parsing XML property lists (parsing over rapidxml).
#include "platform/PropertyListXml.h"

#include <rapidxml/rapidxml.hpp>

#include <algorithm>
#include <cerrno>
#include <cstdarg>
#include <cinttypes>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <ctime>
#include <vector>

#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/XmlNesting.h"
#include "platform/AtomicFile.h"

namespace platform {
namespace {

// Values nest at most this many levels below <plist>: the parser descends one call per level, and
// so would the reader after it.
constexpr int KMaximumDepth = 256;
constexpr char KBase64Alphabet[] = "ABCDEFGHIJKLMNOPQRSTUVWXYZabcdefghijklmnopqrstuvwxyz0123456789+/";

// ---- writing

bool isXmlSpace(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\r'; }

// Text as element content that reads back as it was. Besides the markup characters, the control
// characters XML cannot carry as they are (NUL among them) and the carriage return (which XML
// readers turn into a line feed) go as character references. The parser drops content that is
// whitespace alone, so such a string starts with a reference.
std::string escaped(const std::string& text) {
  // For example, " \n" is written as "&#32;\n". A reference is not whitespace to the parser, so
  // the content survives.
  const bool whitespaceOnly =
      !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return isXmlSpace(c); });
  std::string out;
  out.reserve(text.size());
  for (size_t i = 0; i < text.size(); ++i) {
    const auto c = static_cast<unsigned char>(text[i]);
    if (c == '&') {
      out += "&amp;";
    } else if (c == '<') {
      out += "&lt;";
    } else if (c == '>') {
      out += "&gt;";
    } else if ((c < 0x20 && c != '\t' && c != '\n') || (i == 0 && whitespaceOnly)) {
      out += "&#" + std::to_string(c) + ";";
    } else {
      out += static_cast<char>(c);
    }
  }
  return out;
}

// Each group of three bytes gives four characters, and a short last group is padded with '='. For
// example, bytes 0x4D 0x61 form 0x4D6100, which gives "TWE=".
std::string base64(const PropertyList::Data& data) {
  std::string out;
  // Four characters per started group of three: 5 bytes reserve (7 / 3) * 4 = 8.
  out.reserve((data.size() + 2) / 3 * 4);
  for (size_t i = 0; i < data.size(); i += 3) {
    const uint32_t a = data[i];
    const uint32_t b = i + 1 < data.size() ? data[i + 1] : 0;
    const uint32_t c = i + 2 < data.size() ? data[i + 2] : 0;
    const uint32_t triple = a << 16 | b << 8 | c;
    out += KBase64Alphabet[triple >> 18 & 63];
    out += KBase64Alphabet[triple >> 12 & 63];
    out += i + 1 < data.size() ? KBase64Alphabet[triple >> 6 & 63] : '=';
    out += i + 2 < data.size() ? KBase64Alphabet[triple & 63] : '=';
  }
  return out;
}

// Drops the part below a second. Flooring, rather than truncating toward zero, keeps a time before
// the epoch in the correct second.
std::string isoDate(PropertyList::Date date) {
  const std::time_t seconds =
      std::chrono::floor<std::chrono::seconds>(date.time_since_epoch()).count();
  std::tm parts{};
  gmtime_r(&seconds, &parts);
  char text[32];
  std::strftime(text, sizeof text, "%Y-%m-%dT%H:%M:%SZ", &parts);
  return text;
}

// Seventeen significant digits let strtod rebuild any double exactly. NaN and the infinities are
// spelled in forms strtod accepts, so the reader's real() takes them back.
std::string realText(double value) {
  if (std::isnan(value)) return "nan";
  if (std::isinf(value)) return value > 0 ? "+infinity" : "-infinity";
  char text[32];
  std::snprintf(text, sizeof text, "%.17g", value);
  return text;
}

// Indents one tab per depth. None writes nothing, so a None element inside an array disappears.
void writeValue(const PropertyList& value, int depth, std::string& out) {
  const std::string indent(static_cast<size_t>(depth), '\t');
  switch (value.kind()) {
    case PropertyList::Kind::None: return;
    case PropertyList::Kind::Boolean: out += indent + (value.boolValue() ? "<true/>\n" : "<false/>\n"); return;
    case PropertyList::Kind::Integer:
      out += indent + "<integer>" + std::to_string(value.integerValue()) + "</integer>\n";
      return;
    case PropertyList::Kind::Real: out += indent + "<real>" + realText(value.doubleValue()) + "</real>\n"; return;
    case PropertyList::Kind::String: out += indent + "<string>" + escaped(value.stringValue()) + "</string>\n"; return;
    case PropertyList::Kind::Date: out += indent + "<date>" + isoDate(value.dateValue()) + "</date>\n"; return;
    case PropertyList::Kind::Data: out += indent + "<data>" + base64(value.dataValue()) + "</data>\n"; return;
    case PropertyList::Kind::Array:
      out += indent + "<array>\n";
      for (const PropertyList& element : value.arrayValue()) writeValue(element, depth + 1, out);
      out += indent + "</array>\n";
      return;
    case PropertyList::Kind::Dictionary:
      out += indent + "<dict>\n";
      for (const auto& [key, element] : value.dictionaryValue()) {
        // A None entry is skipped along with its key, because the reader fails on a <key> that has
        // no value after it.
        if (element.isNone()) continue;
        out += indent + "\t<key>" + escaped(key) + "</key>\n";
        writeValue(element, depth + 1, out);
      }
      out += indent + "</dict>\n";
      return;
  }
}

// ---- reading

using Node = rapidxml::xml_node<char>;

// The text of an element: its data and CDATA children joined.
std::string textOf(const Node& node) {
  // For example, a<![CDATA[<b>]]>c reads as "a<b>c". Child elements and their text are ignored.
  std::string text;
  for (const Node* child = node.first_node(); child; child = child->next_sibling()) {
    if (child->type() == rapidxml::node_data || child->type() == rapidxml::node_cdata) {
      text.append(child->value(), child->value_size());
    }
  }
  return text;
}

// Whitespace is skipped. After an '=', any further alphabet character fails. Bits left over below
// eight are dropped. NUL is rejected separately because strchr would otherwise match the
// alphabet's terminator. For example, "TWE=" decodes T(19) and W(22) to 0x4D, then E(4) to 0x61.
std::optional<PropertyList::Data> fromBase64(const std::string& text) {
  PropertyList::Data data;
  uint32_t accumulated = 0;
  int bits = 0;
  bool padding = false;
  for (const char c : text) {
    if (c == ' ' || c == '\t' || c == '\n' || c == '\r') continue;
    if (c == '=') {
      padding = true;
      continue;
    }
    const char* found = c ? std::strchr(KBase64Alphabet, c) : nullptr;
    if (!found || padding) return std::nullopt;
    accumulated = accumulated << 6 | static_cast<uint32_t>(found - KBase64Alphabet);
    bits += 6;
    if (bits >= 8) {
      bits -= 8;
      data.push_back(static_cast<uint8_t>(accumulated >> bits & 0xff));
    }
  }
  return data;
}

std::optional<PropertyList::Date> fromIsoDate(const std::string& text) {
  std::tm parts{};
  char zone = 0;
  int consumed = 0;
  // %n counts the characters consumed and is not counted in the return of 7, so comparing it to
  // the length rejects anything after the 'Z'.
  if (std::sscanf(text.c_str(), "%4d-%2d-%2dT%2d:%2d:%2d%c%n", &parts.tm_year, &parts.tm_mon, &parts.tm_mday,
                  &parts.tm_hour, &parts.tm_min, &parts.tm_sec, &zone, &consumed) != 7 ||
      zone != 'Z' || static_cast<size_t>(consumed) != text.size()) {
    return std::nullopt;
  }
  // std::tm counts years from 1900 and months from 0, while the text gives calendar values.
  parts.tm_year -= 1900;
  parts.tm_mon -= 1;
  const std::time_t seconds = timegm(&parts);
  // The clock counts nanoseconds in 64 bits: about the years 1678 to 2261.
  using std::chrono::duration_cast;
  constexpr auto KEarliest = duration_cast<std::chrono::seconds>(PropertyList::Date::duration::min()).count();
  constexpr auto KLatest = duration_cast<std::chrono::seconds>(PropertyList::Date::duration::max()).count();
  // A time outside the clock's range would overflow when converted to its duration, so it is
  // refused here.
  if (seconds < KEarliest || seconds > KLatest) return std::nullopt;
  return PropertyList::Date(std::chrono::seconds(seconds));
}

// Reads a value by recursive descent. The first bad value logs once, and its none passes up
// through every level, so one bad element rejects the whole document.
class Reader {
 public:
  std::optional<PropertyList> value(const Node& node) {
    const std::string name(node.name(), node.name_size());
    // Only the element name counts, so content inside <true> is ignored.
    if (name == "true" || name == "false") return PropertyList::boolean(name == "true");
    if (name == "string") return PropertyList::string(textOf(node));
    if (name == "integer") return integer(textOf(node));
    if (name == "real") return real(textOf(node));
    if (name == "date") {
      const std::string text = textOf(node);
      if (const auto date = fromIsoDate(text)) return PropertyList::date(*date);
      return fail("property list date \"%s\" is not of the form YYYY-MM-DDTHH:MM:SSZ between the years 1678 and 2261",
                  text.c_str());
    }
    if (name == "data") {
      if (auto data = fromBase64(textOf(node))) return PropertyList::data(std::move(*data));
      return fail("property list data is not base64");
    }
    if (name == "array") return array(node);
    if (name == "dict") return dictionary(node);
    return fail("unknown property list element <%s>", name.c_str());
  }

 private:
  // Long messages are cut to 255 characters. Returning none lets each caller write return
  // fail(...).
  std::optional<PropertyList> fail(const char* format, ...) __attribute__((format(printf, 2, 3))) {
    char message[256];
    va_list arguments;
    va_start(arguments, format);
    std::vsnprintf(message, sizeof message, format, arguments);
    va_end(arguments);
    ALGOTEST_LOG_ERROR("%s", message);
    return std::nullopt;
  }

  // Reads base 10 only. Leading whitespace is skipped by strtoll, but any trailing character
  // fails, as "12abc" does. errno is cleared first so that ERANGE comes from this call, rejecting
  // values such as "9223372036854775808".
  std::optional<PropertyList> integer(const std::string& text) {
    char* end = nullptr;
    errno = 0;
    const long long number = std::strtoll(text.c_str(), &end, 10);
    if (text.empty() || end != text.c_str() + text.size() || errno == ERANGE) {
      return fail("property list integer \"%s\" does not parse", text.c_str());
    }
    return PropertyList::integer(number);
  }

  // Only the trailing characters are checked, so a text like "1e999" reads as infinity. The "nan"
  // and "+infinity" that realText writes parse back here.
  std::optional<PropertyList> real(const std::string& text) {
    char* end = nullptr;
    const double number = std::strtod(text.c_str(), &end);
    if (text.empty() || end != text.c_str() + text.size()) {
      return fail("property list real \"%s\" does not parse", text.c_str());
    }
    return PropertyList::real(number);
  }

  // Text and other non-element children between elements are skipped.
  std::optional<PropertyList> array(const Node& node) {
    PropertyList::Array elements;
    for (const Node* child = node.first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      auto element = value(*child);
      if (!element) return std::nullopt;
      elements.push_back(std::move(*element));
    }
    return PropertyList::array(std::move(elements));
  }

  // Each <key> pairs with the next element, and the loop then resumes after that value. A repeated
  // key keeps its last value: a=1 followed by a=2 gives {a: 2}.
  std::optional<PropertyList> dictionary(const Node& node) {
    PropertyList::Dictionary entries;
    for (const Node* child = node.first_node(); child; child = child->next_sibling()) {
      if (child->type() != rapidxml::node_element) continue;
      if (std::string(child->name(), child->name_size()) != "key") {
        return fail("property list dictionary holds <%.*s> where a <key> belongs", static_cast<int>(child->name_size()),
                    child->name());
      }
      const std::string key = textOf(*child);
      const Node* valueNode = child->next_sibling();
      while (valueNode && valueNode->type() != rapidxml::node_element) valueNode = valueNode->next_sibling();
      if (!valueNode) return fail("property list key \"%s\" has no value", key.c_str());
      auto element = value(*valueNode);
      if (!element) return std::nullopt;
      entries[key] = std::move(*element);
      child = valueNode;
    }
    return PropertyList::dictionary(std::move(entries));
  }
};

}  // namespace

// A None top value gives an empty <plist>, which readPropertyListXml reads back as None.
std::string writePropertyListXml(const PropertyList& value) {
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<plist version=\"1.0\">\n";
  writeValue(value, 0, out);
  out += "</plist>\n";
  return out;
}

std::optional<PropertyList> readPropertyListXml(const std::string& text) {
  // Counted before parsing: a deep enough document would overflow the stack inside the parser.
  if (sysutils::xmlNestsDeeperThan(text, KMaximumDepth + 1)) {
    ALGOTEST_LOG_ERROR("property list nested deeper than %d levels", KMaximumDepth);
    return std::nullopt;
  }
  // rapidxml parses in place and needs a writable, zero-terminated buffer. The nodes point into
  // this buffer, so it must outlive the Reader call below.
  std::vector<char> buffer(text.begin(), text.end());
  buffer.push_back('\0');
  rapidxml::xml_document<char> document;
  try {
    // With the default flags, entity and character references are expanded in place, and
    // declaration and comment nodes are not created.
    document.parse<0>(buffer.data());
  } catch (const rapidxml::parse_error& error) {
    ALGOTEST_LOG_ERROR("property list is not XML: %s", error.what());
    return std::nullopt;
  }
  const Node* root = document.first_node("plist");
  if (!root) {
    ALGOTEST_LOG_ERROR("property list has no <plist> element");
    return std::nullopt;
  }
  // Skips text before the first element. A <plist> with no element inside reads as None rather
  // than as a failure.
  const Node* top = root->first_node();
  while (top && top->type() != rapidxml::node_element) top = top->next_sibling();
  if (!top) return PropertyList();
  return Reader().value(*top);
}

// A file that cannot be read gives none, just as unparsable text does.
std::optional<PropertyList> readPropertyListFile(const std::string& path) {
  const auto text = readWholeFile(path);
  if (!text) return std::nullopt;
  return readPropertyListXml(*text);
}

// The options, such as the file mode, pass straight to the atomic write. The result is false when
// that write fails.
bool writePropertyListFile(const std::string& path, const PropertyList& value, const AtomicWriteOptions& options) {
  return writeFileAtomically(path, writePropertyListXml(value), options);
}

}  // namespace platform
