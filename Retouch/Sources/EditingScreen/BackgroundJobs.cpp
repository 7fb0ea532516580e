// The editing screen's background jobs.
#include "Retouch/Sources/EditingScreen/BackgroundJobs.h"

#include "platform/BackgroundWork.h"

BackgroundJobs::~BackgroundJobs() { waitUntilIdle(); }

void BackgroundJobs::start(std::function<void()> job) {
  {
    std::lock_guard<std::mutex> lock(m_mutex);
    ++m_running;
  }
  platform::runInBackground([this, job = std::move(job)]() mutable {
    job();
    // What the job holds goes before its owner may: the owner waits for the count.
    job = nullptr;
    std::lock_guard<std::mutex> lock(m_mutex);
    if (--m_running == 0) m_idle.notify_all();
  });
}

int BackgroundJobs::running() const {
  std::lock_guard<std::mutex> lock(m_mutex);
  return m_running;
}

void BackgroundJobs::waitUntilIdle() {
  std::unique_lock<std::mutex> lock(m_mutex);
  m_idle.wait(lock, [this] { return m_running == 0; });
}
