// A wire search that gives up cleanly on a filter-cache time-out or a thread that cannot start.
#include "algotest/algorithms/WireSelectionTool/RunWireSearch.h"

#include <system_error>

#include "algotest/algotest/algotest_log.h"
#include "algotest/sysutils/TCommonException.h"

namespace FindWires {

bool runWireSearch(FindWireParameters& parameters, const std::function<void()>& search) {
  const size_t curveBefore = parameters.wire_points.size();
  const size_t prohibitedBefore = parameters.prohibited_points.size();
  try {
    search();
    return true;
  } catch (const sysutils::TException<sysutils::CDeadlock>&) {
    ALGOTEST_LOG_ERROR("Wire search stopped: the filter cache stayed locked past its time-out");
  } catch (const std::system_error& error) {
    ALGOTEST_LOG_ERROR("Wire search stopped: a search thread could not start (error %d: %s)", error.code().value(),
                       error.what());
  }
  // Searches only append to lists their fronts cleared first, so cutting back removes just their part.
  if (parameters.wire_points.size() > curveBefore) parameters.wire_points.resize(curveBefore);
  if (parameters.prohibited_points.size() > prohibitedBefore) parameters.prohibited_points.resize(prohibitedBefore);
  parameters.wire_width = 0;
  return false;
}

bool acceptsWireOutput(const algotest::ImageIndexer<unsigned char>& output, FindWireParameters& parameters) {
  if (output.getNumChannels() == 4) return true;
  ALGOTEST_LOG_ERROR("Wire search not run: the output image has %d channels, it must have 4",
                     output.getNumChannels());
  parameters.wire_width = 0;
  return false;
}

}  // namespace FindWires
