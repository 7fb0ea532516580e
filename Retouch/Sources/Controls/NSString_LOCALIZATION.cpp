// Engine messages made display text: their arguments localised, then put in the format's places.
#include "Retouch/Sources/Controls/NSString_LOCALIZATION.h"

#include "algotest/algotest/PreLocalizedString.h"
#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"

#include <vector>

namespace {

// The arguments' texts, in order, those still to be localised localised first.
std::vector<std::string> localizedMessageArguments(PreLocalizedString& message) {
  // Arguments are collected in index order, so the n-th "%s" of the format takes argument n.
  std::vector<std::string> arguments;
  const platform::Bundle& bundle = platform::Bundle::mainBundle();
  for (int i = 0; i < message.stringsNumber(); ++i) {
    std::string* text = message.getString(i);
    if (message.needsLocalizeString(i)) {
      *text = bundle.localizedString(*text);
      message.setLocalizedFlag(i, true);
    }
    arguments.emplace_back(text->c_str());
  }
  return arguments;
}

}  // namespace

std::string stringWithLocalizedData(PreLocalizedString& message) {
  const std::vector<std::string> arguments = localizedMessageArguments(message);
  const std::string format = message.getFormat();
  std::string composed;
  // Reserved at the format's length; argument texts longer than their places make it grow further.
  composed.reserve(format.size());
  size_t nextArgument = 0;
  // Counted only for the error below; the composed text is returned either way.
  size_t placesBeyondArguments = 0;
  for (size_t at = 0; at < format.size();) {
    // Trace of "%d of %s" with the one argument "5": the '%' before 'd' is dropped, "d of " is
    // copied, then "%s" takes "5", giving "d of 5".
    if (format[at] != '%' || at + 1 == format.size()) {
      composed += format[at++];
    } else if (format[at + 1] != 's') {
      ++at;
    } else {
      // With no argument left, the "%s" is written out as it stands so the place stays visible in
      // the text.
      if (nextArgument < arguments.size()) {
        composed += arguments[nextArgument++];
      } else {
        composed += "%s";
        ++placesBeyondArguments;
      }
      at += 2;
    }
  }
  if (placesBeyondArguments > 0) {
    ALGOTEST_LOG_ERROR("Message \"%s\" has %zu \"%%s\" places beyond its %zu arguments; copied as written",
                       format.c_str(), placesBeyondArguments, arguments.size());
  }
  return composed;
}
