// What became of a prepared photo at its destination.
#include "Retouch/Sources/EditingScreen/ShareOutcome.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/TestMarkers.h"

namespace share_outcome {

// The marker carries the option's number, for example "shared 1" for mail.
void taken(int option) { platform::printTestMarker(("shared " + std::to_string(option)).c_str()); }

void refused(int option) { platform::printTestMarker(("share refused " + std::to_string(option)).c_str()); }

// Goes through refused, so tests see the same "share refused <option>" marker as any other
// refusal.
void nothingToShare(int option, const std::string& destination) {
  ALGOTEST_LOG_ERROR("Cannot share image to %s. Nothing to share.", destination.c_str());
  refused(option);
}

}  // namespace share_outcome
