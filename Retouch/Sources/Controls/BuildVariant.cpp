// Which program this process is.
#include "Retouch/Sources/Controls/BuildVariant.h"

#include <atomic>

namespace {

// Read from any thread that builds a view; written before the first view exists.
std::atomic<BuildVariant> g_buildVariant{BuildVariant::Application};

}  // namespace

BuildVariant buildVariant() { return g_buildVariant.load(std::memory_order_relaxed); }

bool isExtensionBuild() { return buildVariant() == BuildVariant::Extension; }

void setBuildVariant(BuildVariant variant) { g_buildVariant.store(variant, std::memory_order_relaxed); }
