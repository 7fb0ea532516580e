// Writing every byte to a descriptor: again after a short write and after a signal that interrupts the write.
#include <gtest/gtest.h>
#include <pthread.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <fstream>
#include <future>
#include <string>
#include <thread>
#include <vector>

#include "platform/AtomicFile.h"

namespace {

void writeAllTestSignalHandler(int) {}

// A line of the thread's /proc entry that starts with the prefix, or the first word of the file.
std::string writeAllThreadStatus(pid_t thread, const std::string& file, const std::string& prefix) {
  std::ifstream status("/proc/self/task/" + std::to_string(thread) + "/" + file);
  std::string line;
  while (std::getline(status, line))
    if (line.rfind(prefix, 0) == 0) return line;
  return "";
}

// Whether the thread sleeps in write() (system call 1) with no signal waiting for it.
bool writeAllThreadBlockedInWrite(pid_t thread) {
  const std::string pending = writeAllThreadStatus(thread, "status", "SigPnd:");
  return writeAllThreadStatus(thread, "syscall", "1 ").size() > 0 &&
         pending.find_first_not_of("0\t ", std::string("SigPnd:").size()) == std::string::npos;
}

// A writer of 1 MiB into a pipe nobody reads yet: its first write() takes what fits and is cut
// short by a signal, its next one is interrupted before it took a byte. Then the pipe is read and
// every byte must arrive.
TEST(WriteAll, WritesEveryByteAfterAShortWriteAndAnInterruptedOne) {
  struct sigaction interrupting {};
  interrupting.sa_handler = writeAllTestSignalHandler;  // no SA_RESTART: write() returns early
  struct sigaction previous {};
  ASSERT_EQ(::sigaction(SIGUSR1, &interrupting, &previous), 0);
  int ends[2];
  ASSERT_EQ(::pipe(ends), 0);
  std::vector<uint8_t> bytes(1 << 20);
  for (size_t i = 0; i < bytes.size(); ++i) bytes[i] = static_cast<uint8_t>(i * 7);

  struct WriterThread {
    pid_t id;
    pthread_t handle;
  };
  std::promise<WriterThread> writerThread;
  std::future<bool> written = std::async(std::launch::async, [&] {
    writerThread.set_value({::gettid(), ::pthread_self()});
    const bool all = platform::writeAll(ends[1], bytes.data(), bytes.size());
    ::close(ends[1]);
    return all;
  });
  const auto [writer, writerHandle] = writerThread.get_future().get();
  for (int interruption = 0; interruption < 2; ++interruption) {
    while (!writeAllThreadBlockedInWrite(writer)) std::this_thread::yield();
    ASSERT_EQ(::pthread_kill(writerHandle, SIGUSR1), 0);
    // Delivered: the write it interrupted has returned.
    while (writeAllThreadStatus(writer, "status", "SigPnd:").find_first_not_of("0\t ", 7) != std::string::npos)
      std::this_thread::yield();
  }

  std::vector<uint8_t> read;
  uint8_t chunk[65536];
  for (ssize_t count; (count = ::read(ends[0], chunk, sizeof chunk)) != 0;) {
    if (count < 0 && errno == EINTR) continue;
    ASSERT_GT(count, 0);
    read.insert(read.end(), chunk, chunk + count);
  }
  ::close(ends[0]);
  EXPECT_TRUE(written.get());
  EXPECT_TRUE(read == bytes) << read.size() << " of " << bytes.size() << " bytes arrived";
  ::sigaction(SIGUSR1, &previous, nullptr);
}

}  // namespace
