// The news feed's document: fetched over HTTPS from the news endpoint and collected by language.
#pragma once

#include "platform/HttpClient.h"

#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <utility>

// Where and how the news document is fetched.
struct NewsFetchSettings {
  // The address "/news.php" joins; https.
  std::string endpointBase;
  // Trusted certificates and time limits of the transfer.
  platform::HttpClientOptions client;

  // The program's settings: the bundle's news endpoint, the user's trusted certificates, 10 s to
  // connect and 30 s for the whole fetch.
  static NewsFetchSettings standard();
};

// Fetches the news document and collects its records: each `data` element carries the news text
// in up to nine languages under their two-letter codes ("EN", "DU", "FR", "DE", "IT", "JP", "RU",
// "ES", "PR"), its number of news and a version. A later record's non-empty texts replace an
// earlier one's. Fetch and parse run on the calling thread and return when the document has been
// read; callers keep them off the main thread.
class ParseNews {
 public:
  // Language code (or "NumberOfNews") to text.
  using NewsDictionary = std::map<std::string, std::string>;

  explicit ParseNews(NewsFetchSettings settings = NewsFetchSettings::standard());
  ~ParseNews();
  ParseNews(const ParseNews&) = delete;
  ParseNews& operator=(const ParseNews&) = delete;

  // Fetches "news.php" from the endpoint, asking for the version given (trimmed; no query when it
  // is empty), and parses it.
  void ParseNewsWithVersion(const std::string& version);
  // Fetches the document at the address and parses it. A fetch that fails (connection,
  // certificate, status other than 200, time, size) sets Error and is logged.
  void ParseNewsXMLFileAtURL(const std::string& address);
  // Parses a document already at hand, as a fetched one is parsed: NewsData starts empty, a
  // malformed document sets Error and keeps the records read before the fault.
  void parseNewsDocument(std::string_view document);

  const NewsDictionary& NewsData() const { return m_newsData; }
  void setNewsData(NewsDictionary newsData) { m_newsData = std::move(newsData); }
  const std::string& VersionNumber() const { return m_versionNumber; }
  void setVersionNumber(std::string versionNumber) { m_versionNumber = std::move(versionNumber); }
  bool DidFinishParsing() const { return m_didFinishParsing; }
  void setDidFinishParsing(bool finished) { m_didFinishParsing = finished; }
  bool Error() const { return m_error; }
  void setError(bool error) { m_error = error; }


 private:
  struct ExpatEvents;
  friend struct ExpatEvents;

  // The parser's events, in document order.
  void didStartElement(std::string_view name);
  void didEndElement(std::string_view name);
  void foundCharacters(std::string_view characters);

  std::string* bufferOfCurrentElement();
  void publishRecord();

  const NewsFetchSettings m_settings;
  NewsDictionary m_newsData;
  std::string m_versionNumber;
  std::string m_currentElement;  // the element started last; not cleared when it ends
  // The text buffers of the record being read, under their keys in NewsData. They exist only
  // between the outermost `data` start and its end, so text outside a record has nowhere to go.
  std::optional<NewsDictionary> m_record;
  int m_dataDepth = 0;  // `data` elements open, the outermost included
  bool m_didFinishParsing = false;
  bool m_error = false;
};
