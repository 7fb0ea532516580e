// A benchmark runs in the folders of the program it measures: that name is fixed before anything reads a folder or a setting.
#include "platform/ProgramName.h"

namespace {

const bool g_benchmarkProgramNamed = [] {
  platform::ProgramName::fix(MENDORA_BENCHMARK_PROGRAM);
  return true;
}();

}  // namespace
