// The instance socket: one listener per socket, exact messages delivered on the run loop, stale
// sockets replaced, unsafe runtime folders and other users refused.
#include "platform/SingleInstance.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstring>
#include <filesystem>
#include <fstream>
#include <future>
#include <memory>
#include <string>
#include <thread>
#include <vector>

#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TemporaryFolder.h"
#include "tests/support/VirtualMainRunLoop.h"

namespace {

using platform::SingleInstanceListener;

// A socket bound at path by a process that ended without removing it.
void leaveStaleSocketAt(const std::string& path) {
  const int descriptor = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  ASSERT_EQ(::bind(descriptor, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ::close(descriptor);
}

// A client of the test's own, connected (blocking) to the socket at path; -1 when refused.
int connectedClient(const std::string& path, int flags = 0) {
  const int client = ::socket(AF_UNIX, SOCK_STREAM | flags, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, path.c_str());
  if (::connect(client, reinterpret_cast<sockaddr*>(&address), sizeof(address)) == 0) return client;
  ::close(client);
  return -1;
}

class SingleInstanceTest : public ::testing::Test {
 protected:
  std::unique_ptr<SingleInstanceListener> listenAndDeliver() {
    auto listener = SingleInstanceListener::listen(socketPath);
    if (listener) {
      listener->deliverTo(main.loop, [this](const std::string& message) {
        EXPECT_TRUE(platform::RunLoop::isMainThread());
        received.push_back(message);
      });
    }
    return listener;
  }

  testsupport::TemporaryFolder folder;
  const std::string socketPath = folder.file("mendora.socket");
  testsupport::VirtualMainRunLoop main;
  std::vector<std::string> received;
};

TEST_F(SingleInstanceTest, OneListenerAtATimeAndTheSocketGoesWithIt) {
  auto first = listenAndDeliver();
  ASSERT_NE(first, nullptr);
  EXPECT_EQ(SingleInstanceListener::listen(socketPath), nullptr);
  EXPECT_TRUE(std::filesystem::exists(socketPath));

  first.reset();
  EXPECT_FALSE(std::filesystem::exists(socketPath));
  EXPECT_FALSE(platform::handOverToRunningInstance(socketPath, "/photo.jpg"));
  EXPECT_NE(listenAndDeliver(), nullptr);
}

TEST_F(SingleInstanceTest, HandedOverMessagesArriveExactlyAndInOrderOnTheRunLoop) {
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  const std::vector<std::string> messages = {
      "file:/home/ann/My Photos/beach day.jpg",
      "file:/tmp/two\nlines\r\n.png",
      std::string("nul\0inside", 10),
      "action:new-work",
      "",
      "file:/" + std::string(platform::KMaxHandOverMessageSize - 6, 'x'),
  };
  for (const std::string& message : messages) {
    EXPECT_TRUE(platform::handOverToRunningInstance(socketPath, message));
  }
  EXPECT_TRUE(received.empty()) << "delivered before the run loop ran";
  main.loop.runPending();
  EXPECT_EQ(received, messages);
}

TEST_F(SingleInstanceTest, AStaleSocketMeansNoInstanceAndIsReplaced) {
  leaveStaleSocketAt(socketPath);
  EXPECT_FALSE(platform::handOverToRunningInstance(socketPath, "file:/a.jpg"));

  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(platform::handOverToRunningInstance(socketPath, "file:/a.jpg"));
  main.loop.runPending();
  EXPECT_EQ(received, std::vector<std::string>{"file:/a.jpg"});
}

TEST_F(SingleInstanceTest, AFileThatIsNotASocketIsLeftAlone) {
  std::ofstream(socketPath) << "notes";
  EXPECT_EQ(SingleInstanceListener::listen(socketPath), nullptr);
  EXPECT_EQ(testsupport::readFileText(socketPath), "notes");
}

TEST_F(SingleInstanceTest, OversizedMessagesAreRefusedOnBothSides) {
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  EXPECT_FALSE(platform::handOverToRunningInstance(socketPath,
                                                   std::string(platform::KMaxHandOverMessageSize + 1, 'x')));

  // A client of its own announcing a larger message is hung up on without an answer.
  const int client = connectedClient(socketPath);
  ASSERT_GE(client, 0);
  const unsigned char header[4] = {0x7f, 0xff, 0xff, 0xff};
  ASSERT_EQ(::send(client, header, sizeof(header), MSG_NOSIGNAL), 4);
  char answer = 0;
  EXPECT_EQ(::recv(client, &answer, 1, 0), 0);
  ::close(client);

  main.loop.runPending();
  EXPECT_TRUE(received.empty());
}

TEST_F(SingleInstanceTest, IdleAndHalfSentConnectionsDoNotHoldUpAHandOver) {
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  std::vector<int> stalled;
  for (int index = 0; index < 8; ++index) stalled.push_back(connectedClient(socketPath));
  const int halfSent = connectedClient(socketPath);
  const unsigned char header[4] = {0, 0, 0, 100};
  ASSERT_EQ(::send(halfSent, header, sizeof(header), MSG_NOSIGNAL), 4);
  stalled.push_back(halfSent);
  for (const int client : stalled) ASSERT_GE(client, 0);

  // Each of the stalled connections would have the whole answering time of this one.
  EXPECT_TRUE(platform::handOverToRunningInstance(socketPath, "open:/photo.jpg"));
  main.loop.runPending();
  EXPECT_EQ(received, std::vector<std::string>{"open:/photo.jpg"});

  // A stalled connection is hung up on once its time is up, without a delivery.
  char answer = 0;
  EXPECT_EQ(::recv(halfSent, &answer, 1, 0), 0);
  for (const int client : stalled) ::close(client);
  main.loop.runPending();
  EXPECT_EQ(received.size(), 1u);
}

TEST_F(SingleInstanceTest, AListenerThatAcceptsNothingIsGivenUpOnInTime) {
  // A hung instance: its socket listens, its queue is full, nothing is ever accepted.
  const int hung = ::socket(AF_UNIX, SOCK_STREAM, 0);
  sockaddr_un address{};
  address.sun_family = AF_UNIX;
  std::strcpy(address.sun_path, socketPath.c_str());
  ASSERT_EQ(::bind(hung, reinterpret_cast<sockaddr*>(&address), sizeof(address)), 0);
  ASSERT_EQ(::listen(hung, 0), 0);
  std::vector<int> queued;
  for (int client = connectedClient(socketPath, SOCK_NONBLOCK); client >= 0 && queued.size() < 64;
       client = connectedClient(socketPath, SOCK_NONBLOCK))
    queued.push_back(client);

  auto answered = std::make_shared<std::promise<bool>>();
  std::future<bool> handedOver = answered->get_future();
  // Detached: should the call hang, the test fails instead of hanging with it.
  std::thread([answered, path = socketPath] { answered->set_value(platform::handOverToRunningInstance(path, "show")); })
      .detach();
  ASSERT_EQ(handedOver.wait_for(std::chrono::seconds(30)), std::future_status::ready) << "the connection never gave up";
  EXPECT_FALSE(handedOver.get());
  for (const int client : queued) ::close(client);
  ::close(hung);
}

TEST_F(SingleInstanceTest, TheLockShowsALiveInstanceOnlyWhileItListens) {
  EXPECT_FALSE(platform::instanceLockIsHeld(socketPath)) << "no lock file yet";
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(platform::instanceLockIsHeld(socketPath));
  listener.reset();
  EXPECT_FALSE(platform::instanceLockIsHeld(socketPath)) << "the file stays, unlocked";
}

TEST_F(SingleInstanceTest, MessagesNotYetHandledAreDroppedWithTheListener) {
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  EXPECT_TRUE(platform::handOverToRunningInstance(socketPath, "file:/late.jpg"));
  listener.reset();
  main.loop.runPending();
  EXPECT_TRUE(received.empty());
}

TEST_F(SingleInstanceTest, AnotherUsersConnectionIsIgnored) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to connect as another user";
  auto listener = listenAndDeliver();
  ASSERT_NE(listener, nullptr);
  // The other user may reach the socket here; the listener's own check must turn it away.
  std::filesystem::permissions(folder.path(), std::filesystem::perms::all);
  ::chmod(socketPath.c_str(), 0777);
  const pid_t child = ::fork();
  ASSERT_GE(child, 0);
  if (child == 0) {
    if (::setgid(65534) != 0 || ::setuid(65534) != 0) ::_exit(2);
    ::_exit(platform::handOverToRunningInstance(socketPath, "file:/etc/shadow") ? 1 : 0);
  }
  int status = 0;
  ASSERT_EQ(::waitpid(child, &status, 0), child);
  EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "status " << status;
  main.loop.runPending();
  EXPECT_TRUE(received.empty());
}

class RuntimeFolderTest : public ::testing::Test {
 protected:
  std::string makeFolder(const std::string& name, std::filesystem::perms permissions) {
    const auto path = folder.path() / name;
    std::filesystem::create_directory(path);
    std::filesystem::permissions(path, permissions);
    return path.string();
  }

  testsupport::TemporaryFolder folder;
  const std::string ownFallback = (folder.path() / ("mendora-" + std::to_string(::geteuid()))).string();
};

TEST_F(RuntimeFolderTest, TheUsersRuntimeFolderIsUsedWhenPrivate) {
  const std::string runtime = makeFolder("run", std::filesystem::perms::owner_all);
  testsupport::ScopedEnvironment xdg("XDG_RUNTIME_DIR", runtime.c_str());
  EXPECT_EQ(platform::runtimeFolder(), runtime);
  EXPECT_EQ(platform::singleInstanceSocketPath(), runtime + "/mendora.socket");
}

TEST_F(RuntimeFolderTest, WithoutARuntimeFolderAPrivateOneIsMadeInTheTemporaryFolder) {
  testsupport::ScopedEnvironment xdg("XDG_RUNTIME_DIR", nullptr);
  testsupport::ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
  EXPECT_EQ(platform::runtimeFolder(), ownFallback);
  struct stat status {};
  ASSERT_EQ(::stat(ownFallback.c_str(), &status), 0);
  EXPECT_EQ(status.st_mode & 0777, 0700u);
  EXPECT_EQ(platform::runtimeFolder(), ownFallback) << "a second start finds it";
}

TEST_F(RuntimeFolderTest, FoldersOthersCanReachAreRefused) {
  using std::filesystem::perms;
  const std::string open = makeFolder("open", perms::owner_all | perms::group_read | perms::group_exec);
  {
    testsupport::ScopedEnvironment xdg("XDG_RUNTIME_DIR", open.c_str());
    EXPECT_EQ(platform::runtimeFolder(), "");
    EXPECT_EQ(platform::singleInstanceSocketPath(), "");
  }
  testsupport::ScopedEnvironment xdg("XDG_RUNTIME_DIR", nullptr);
  testsupport::ScopedEnvironment temporary("TMPDIR", folder.path().c_str());
  makeFolder(std::filesystem::path(ownFallback).filename(), perms::all);
  EXPECT_EQ(platform::runtimeFolder(), "") << "a fallback folder made open by someone is not repaired";

  const std::string own = makeFolder("own", perms::owner_all);
  const std::string link = (folder.path() / "link").string();
  std::filesystem::create_directory_symlink(own, link);
  EXPECT_TRUE(platform::isPrivateFolder(own, ::geteuid()));
  EXPECT_FALSE(platform::isPrivateFolder(own, ::geteuid() + 1)) << "owned by someone else";
  EXPECT_FALSE(platform::isPrivateFolder(link, ::geteuid()));
  EXPECT_FALSE(platform::isPrivateFolder(folder.file("missing"), ::geteuid()));
}

TEST_F(RuntimeFolderTest, AFolderOwnedBySomeoneElseIsRefused) {
  if (::geteuid() != 0) GTEST_SKIP() << "needs root to give a folder away";
  const std::string theirs = makeFolder("theirs", std::filesystem::perms::owner_all);
  ASSERT_EQ(::chown(theirs.c_str(), 65534, 65534), 0);
  testsupport::ScopedEnvironment xdg("XDG_RUNTIME_DIR", theirs.c_str());
  EXPECT_EQ(platform::runtimeFolder(), "");
}

}  // namespace
