// Parsing and printing of session documents.
#include "Sessions/SessionDocument.h"

#include <cstring>
#include <iterator>
#include <memory>

#include <rapidxml/rapidxml_print.hpp>

#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/XmlNesting.h"

const char* const KEmptySessionDocument = "<Vellicor version=\"1.2\"><Session closed=\"false\"></Session></Vellicor>";

namespace {

constexpr size_t KPrintReserve = 2000000;

// The parser and the readers after it descend one call per element level, so a damaged document
// must not nest deeper than a small stack holds. Sessions the editor writes nest a few dozen levels.
constexpr int KMaxElementDepth = 256;

}  // namespace

rapidxml::xml_node<char>* createSessionNode(const char* text, int size, rapidxml::xml_document<char>* document) {
  std::unique_ptr<rapidxml::xml_document<char>> madeHere;
  if (!document) {
    madeHere = std::make_unique<rapidxml::xml_document<char>>();
    document = madeHere.get();
  }
  const size_t length = size > 0 ? static_cast<size_t>(size) : std::strlen(text);
  if (sysutils::xmlNestsDeeperThan(std::string_view(text, length), KMaxElementDepth)) {
    ALGOTEST_LOG_ERROR("Error loading session data. Elements nest deeper than %d levels.", KMaxElementDepth);
    document->clear();
    return nullptr;
  }
  // The parser works in place and needs a terminator; the copy lives in the document's memory.
  char* copy = document->allocate_string(nullptr, length + 1);
  std::memcpy(copy, text, length);
  copy[length] = '\0';
  try {
    document->parse<0>(copy);
  } catch (const rapidxml::parse_error& error) {
    ALGOTEST_LOG_ERROR("Error loading session data. Parse error (%s).", error.what());
    document->clear();
    return nullptr;
  }
  rapidxml::xml_node<char>* root = document->first_node("Vellicor");
  rapidxml::xml_node<char>* session = root ? root->first_node("Session") : nullptr;
  if (!session) {
    ALGOTEST_LOG_ERROR("Session data has no \"Vellicor\" element holding a \"Session\" element.");
    document->clear();
    return nullptr;
  }
  madeHere.release();
  return session;
}

std::string printSessionDocument(const rapidxml::xml_document<char>& document) {
  std::string text;
  text.reserve(KPrintReserve);
  rapidxml::print(std::back_inserter(text), document);
  return text;
}
