// Worker threads of the beam search: failures are carried to the caller after every task ended.
#include "algotest/algorithms/WireSelectionTool/SearchTaskThreads.h"

#include <exception>

#include "algotest/sysutils/WorkerPool.h"

namespace FindWires {

sysutils::WorkerPool* SearchTaskThreads::s_pool = nullptr;

void SearchTaskThreads::run(int threads, int count, const Task& task) {
  if (threads < 2) {
    for (int n = 0; n < count; ++n) task(n);
    return;
  }
  sysutils::WorkerPool& pool = s_pool ? *s_pool : sysutils::WorkerPool::shared();
  pool.run(threads, count, task);
  if (const std::exception_ptr failure = pool.takeStartFailure()) std::rethrow_exception(failure);
}

}  // namespace FindWires
