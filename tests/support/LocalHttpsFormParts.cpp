// Reading a multipart/form-data body as a server does, for tests that check the parts sent.
#include "tests/support/LocalHttpsServer.h"

#include <strings.h>

namespace testsupport {

namespace {

// The value of a parameter such as name="media" in a header line; empty when absent.
std::string localHttpsHeaderParameter(const std::string& line, const std::string& parameter) {
  // For the parameter "name" the marker is name=" including the opening quote.
  const std::string marker = parameter + "=\"";
  // A match inside another parameter is skipped and the search goes on. In form-data;
  // filename="a"; name="b" the first hit lies inside filename, after an 'e', and the next hit
  // gives b. The value ends at the next quote, and a quote that is never closed gives an empty
  // value.
  for (size_t at = line.find(marker); at != std::string::npos; at = line.find(marker, at + 1)) {
    // A whole parameter, not the tail of another ("filename" holds "name").
    if (at > 0 && line[at - 1] != ' ' && line[at - 1] != ';') continue;
    const size_t start = at + marker.size();
    const size_t end = line.find('"', start);
    return end == std::string::npos ? std::string() : line.substr(start, end - start);
  }
  return {};
}

// Splits on CRLF, and the last line may lack one. Only Content-Disposition and Content-Type are
// read, without case, and a later line of the same kind overwrites an earlier one.
void localHttpsReadPartHeaders(const std::string& headers, LocalHttpsFormPart& part) {
  size_t start = 0;
  while (start < headers.size()) {
    size_t end = headers.find("\r\n", start);
    if (end == std::string::npos) end = headers.size();
    const std::string line = headers.substr(start, end - start);
    if (strncasecmp(line.c_str(), "Content-Disposition:", 20) == 0) {
      part.name = localHttpsHeaderParameter(line, "name");
      part.fileName = localHttpsHeaderParameter(line, "filename");
    } else if (strncasecmp(line.c_str(), "Content-Type:", 13) == 0) {
      // 13 is the length of "Content-Type:"; the spaces after the colon are skipped, and a line
      // with nothing after them gives an empty type.
      const size_t value = line.find_first_not_of(' ', 13);
      part.contentType = value == std::string::npos ? std::string() : line.substr(value);
    }
    start = end + 2;
  }
}

}  // namespace

// Everything after boundary= in the header becomes the boundary, so the delimiter line is two
// dashes followed by it.
std::vector<LocalHttpsFormPart> localHttpsFormParts(const LocalHttpsRequest& request) {
  const std::string contentType = request.header("Content-Type");
  const std::string boundaryMarker = "boundary=";
  const size_t boundaryAt = contentType.find(boundaryMarker);
  // rfind at position 0 is a prefix test, and it is case-sensitive.
  if (contentType.rfind("multipart/form-data", 0) != 0 || boundaryAt == std::string::npos) return {};
  const std::string delimiter = "--" + contentType.substr(boundaryAt + boundaryMarker.size());
  const std::string& body = request.body;

  std::vector<LocalHttpsFormPart> parts;
  size_t at = body.find(delimiter);
  while (at != std::string::npos) {
    at += delimiter.size();
    if (body.compare(at, 2, "--") == 0) return parts;  // the closing delimiter
    // The two bytes after the delimiter are taken as its line break without being checked.
    const size_t headersStart = at + 2;                // past the line break
    const size_t headersEnd = body.find("\r\n\r\n", headersStart);
    // A single part with no end to its headers, or with no following delimiter, discards every
    // part and gives an empty list.
    if (headersEnd == std::string::npos) return {};
    const size_t dataStart = headersEnd + 4;
    // The CRLF before the next delimiter belongs to that delimiter, not to the data.
    const size_t next = body.find("\r\n" + delimiter, dataStart);
    if (next == std::string::npos) return {};
    LocalHttpsFormPart part;
    localHttpsReadPartHeaders(body.substr(headersStart, headersEnd - headersStart), part);
    part.data = body.substr(dataStart, next - dataStart);
    parts.push_back(std::move(part));
    // Moves to the start of the next delimiter, so the += at the top of the loop steps past it.
    at = next + 2;
  }
  // Reached only when the body holds no delimiter at all.
  return {};
}

}  // namespace testsupport
