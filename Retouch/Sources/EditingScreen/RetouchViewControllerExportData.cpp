// The editing screen's encoded photo between its preparation job and its destination.
#include <utility>

#include "Retouch/Sources/EditingScreen/RetouchViewController.h"

// Replaces any encoded photo still waiting, under the same mutex that the take and the check use,
// so a job and the main thread never see half an update.
void RetouchViewController::setExportImageData(std::vector<uint8_t> data) {
  std::lock_guard<std::mutex> lock(m_exportImageDataMutex);
  m_exportImageData = std::move(data);
}

// std::exchange hands the waiting data over and leaves none, so only one destination gets a
// prepared photo; a second call returns nullopt.
std::optional<std::vector<uint8_t>> RetouchViewController::takeExportImageData() {
  std::lock_guard<std::mutex> lock(m_exportImageDataMutex);
  return std::exchange(m_exportImageData, std::nullopt);
}

bool RetouchViewController::hasExportImageData() const {
  std::lock_guard<std::mutex> lock(m_exportImageDataMutex);
  return m_exportImageData.has_value();
}

void RetouchViewController::dropExportImageData() { takeExportImageData(); }
