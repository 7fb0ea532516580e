// The process-wide count of open time-critical scopes.
#include "algotest/algotest/TimeCriticalStarter.h"

#include "algotest/sysutils/AtomicCounter.h"

namespace algotest {
namespace {

// Exists from program start, so a scope opened on one thread and the writer's poll on another
// never race on its creation.
constinit sysutils::AtomicCounter g_openScopes{0};

}  // namespace

TimeCriticalStarter::TimeCriticalStarter() { sysutils::atomicInc(&g_openScopes); }

TimeCriticalStarter::~TimeCriticalStarter() { sysutils::atomicDecAndZeroTest(&g_openScopes); }

bool TimeCriticalStarter::isTimeCriticalInAction() { return sysutils::atomicRead(&g_openScopes) > 0; }

}  // namespace algotest
