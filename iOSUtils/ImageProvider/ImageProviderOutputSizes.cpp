// The output sizes offered when saving: the full opening size and the smaller ones, with their texts.
#include "iOSUtils/ImageProvider/ImageProvider.h"

#include "platform/Bundle.h"

#include <algorithm>
#include <cstdio>

namespace {

const char* const KOutputSizeQuestion =
    "Please select the output image resolution (note that higher resolution images processing requires more time).";

// The texts the format's places take, in order: each "%d", "%i", "%.0f" or "%@" is replaced by
// the next text. A translated format thus never reads past the values, whatever it holds;
// anything else after a '%' stays as written ("%%" gives '%').
std::string fillOutputSizePlaces(const std::string& format, const std::vector<std::string>& texts) {
  static const char* const places[] = {"%d", "%i", "%.0f", "%@"};
  std::string filled;
  size_t next = 0;
  for (size_t at = 0; at < format.size();) {
    if (format.compare(at, 2, "%%") == 0) {
      filled += '%';
      at += 2;
      continue;
    }
    const char* const* place = std::find_if(std::begin(places), std::end(places), [&](const char* candidate) {
      return format.compare(at, std::char_traits<char>::length(candidate), candidate) == 0;
    });
    if (place != std::end(places) && next < texts.size()) {
      filled += texts[next++];
      at += std::char_traits<char>::length(*place);
    } else {
      filled += format[at++];
    }
  }
  return filled;
}

std::string outputSizeWholeText(double value) { return std::to_string(static_cast<int>(value)); }

std::string outputSizeRoundedText(double value) {
  char text[64];
  std::snprintf(text, sizeof text, "%.0f", value);
  return text;
}

}  // namespace

std::optional<ImageProvider::OutputSizeChoices> ImageProvider::outputSizeChoices() const {
  const ImageSize opening = m_needToOptimizeForOpening ? m_optimizedSize : m_originalSize;
  if (opening.isEmpty()) return std::nullopt;
  const platform::Bundle& bundle = platform::Bundle::mainBundle();
  OutputSizeChoices choices;
  const std::string question = bundle.localizedString(KOutputSizeQuestion);
  choices.title = m_needToOptimizeForOpening
                      ? fillOutputSizePlaces("%@ %ix%i \n%@", {bundle.localizedString("Original Size:"),
                                                               outputSizeWholeText(m_originalSize.width),
                                                               outputSizeWholeText(m_originalSize.height), question})
                      : question;
  choices.entries.push_back(fillOutputSizePlaces(
      bundle.localizedString(m_needToOptimizeForOpening ? "Highest (%dx%d)" : "Original (%dx%d)"),
      {outputSizeWholeText(opening.width), outputSizeWholeText(opening.height)}));
  choices.sizes.push_back(opening);
  // High, medium and low: every factor is below one, so each is smaller than the opening size
  // and always offered.
  static const std::pair<int, const char*> smaller[] = {
      {2, "High (%.0fx%.0f)"}, {1, "Medium (%.0fx%.0f)"}, {0, "Low (%.0fx%.0f)"}};
  for (const auto& [kind, format] : smaller) {
    const ImageSize size = calcNewSize(kind, opening);
    choices.entries.push_back(fillOutputSizePlaces(
        bundle.localizedString(format), {outputSizeRoundedText(size.width), outputSizeRoundedText(size.height)}));
    choices.sizes.push_back(size);
  }
  return choices;
}
