// The news document's reading: expat's events collected into records by language.
#include "Retouch/Help/ParseNews.h"

#include "algotest/algotest/algotest_log.h"

#include <expat.h>

#include <algorithm>
#include <climits>
#include <memory>

namespace {

constexpr std::string_view kRecordElement = "data";
constexpr std::string_view kVersionElement = "version";
constexpr std::string_view kCountElement = "number_of_news";
constexpr const char* kCountKey = "NumberOfNews";
constexpr const char* kLanguageKeys[] = {"EN", "DU", "FR", "DE", "IT", "JP", "RU", "ES", "PR"};

struct ParseNewsParserFree {
  void operator()(XML_Parser parser) const { XML_ParserFree(parser); }
};

}  // namespace

// Turns expat's C callbacks into the parser's events. CDATA sections are passed over: only plain
// character data carries news.
struct ParseNews::ExpatEvents {
  ParseNews& news;
  XML_Parser parser;
  bool insideCdata = false;
  bool declaresDoctype = false;

  static ExpatEvents& of(void* userData) { return *static_cast<ExpatEvents*>(userData); }

  static void startElement(void* userData, const XML_Char* name, const XML_Char**) {
    of(userData).news.didStartElement(name);
  }
  static void endElement(void* userData, const XML_Char* name) { of(userData).news.didEndElement(name); }
  static void characters(void* userData, const XML_Char* text, int length) {
    ExpatEvents& events = of(userData);
    if (!events.insideCdata) events.news.foundCharacters(std::string_view(text, static_cast<size_t>(length)));
  }
  static void startCdata(void* userData) { of(userData).insideCdata = true; }
  static void endCdata(void* userData) { of(userData).insideCdata = false; }
  // The news never needs a document type: refusing any stops entity declarations, and with them
  // every expansion, before they are read.
  static void startDoctype(void* userData, const XML_Char*, const XML_Char*, const XML_Char*, int) {
    ExpatEvents& events = of(userData);
    events.declaresDoctype = true;
    XML_StopParser(events.parser, XML_FALSE);
  }
};

ParseNews::ParseNews(NewsFetchSettings settings) : m_settings(std::move(settings)) {}

ParseNews::~ParseNews() = default;

void ParseNews::parseNewsDocument(std::string_view document) {
  m_error = false;
  m_didFinishParsing = false;
  m_newsData.clear();
  m_record.reset();
  m_dataDepth = 0;
  m_currentElement.clear();

  // No namespace processing, and a document with a document type declaration is refused (see
  // ExpatEvents::startDoctype), so no entity of the document's own is ever declared or loaded.
  const std::unique_ptr<XML_ParserStruct, ParseNewsParserFree> parser(XML_ParserCreate(nullptr));
  if (!parser) {
    ALGOTEST_LOG_ERROR("News: no XML parser could be made");
    m_error = true;
    return;
  }
  ExpatEvents events{*this, parser.get()};
  XML_SetUserData(parser.get(), &events);
  XML_SetElementHandler(parser.get(), &ExpatEvents::startElement, &ExpatEvents::endElement);
  XML_SetCharacterDataHandler(parser.get(), &ExpatEvents::characters);
  XML_SetCdataSectionHandler(parser.get(), &ExpatEvents::startCdata, &ExpatEvents::endCdata);
  XML_SetStartDoctypeDeclHandler(parser.get(), &ExpatEvents::startDoctype);

  // expat takes at most INT_MAX bytes at a time.
  constexpr size_t kLargestPiece = 1 << 20;
  do {
    const size_t pieceLength = std::min(document.size(), kLargestPiece);
    const bool last = pieceLength == document.size();
    if (XML_Parse(parser.get(), document.data(), static_cast<int>(pieceLength), last) != XML_STATUS_OK) {
      if (events.declaresDoctype) {
        ALGOTEST_LOG_ERROR("News: the document declares a document type, which the news never has; it is refused");
      } else {
        ALGOTEST_LOG_ERROR("News: the document is malformed at line %lu, column %lu: %s",
                           static_cast<unsigned long>(XML_GetCurrentLineNumber(parser.get())),
                           static_cast<unsigned long>(XML_GetCurrentColumnNumber(parser.get())),
                           XML_ErrorString(XML_GetErrorCode(parser.get())));
      }
      m_error = true;
      m_record.reset();
      m_dataDepth = 0;
      return;
    }
    document.remove_prefix(pieceLength);
  } while (!document.empty());
  m_didFinishParsing = true;
}

void ParseNews::didStartElement(std::string_view name) {
  m_currentElement = name;
  if (name != kRecordElement) return;
  // A `data` inside a record belongs to that record: its start and end change nothing.
  if (m_dataDepth++ > 0) return;
  m_record.emplace();
  for (const char* key : kLanguageKeys) (*m_record)[key];
  (*m_record)[kCountKey];
  m_versionNumber.clear();
}

void ParseNews::didEndElement(std::string_view name) {
  if (name != kRecordElement || m_dataDepth == 0) return;
  if (--m_dataDepth == 0) publishRecord();
}

void ParseNews::foundCharacters(std::string_view characters) {
  std::string* buffer = bufferOfCurrentElement();
  if (!buffer) return;
  // Line feeds and tabs are the document's layout, never part of a text.
  for (const char c : characters) {
    if (c != '\n' && c != '\t') buffer->push_back(c);
  }
}

std::string* ParseNews::bufferOfCurrentElement() {
  if (!m_record) return nullptr;
  if (m_currentElement == kVersionElement) return &m_versionNumber;
  const std::string key = m_currentElement == kCountElement ? kCountKey : m_currentElement;
  // Only the ten keys of a record have buffers; text of any other element is not collected.
  const auto found = m_record->find(key);
  return found == m_record->end() ? nullptr : &found->second;
}

void ParseNews::publishRecord() {
  for (auto& [key, text] : *m_record) {
    // An empty text leaves an earlier record's text for that key in place.
    if (!text.empty()) m_newsData[key] = std::move(text);
  }
  m_record.reset();
}
