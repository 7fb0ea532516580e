// The services the engine calls: GL context checks, bundle resources, folders, shader sources.
#include "OpenGL/GLUtils/PlatformServices.h"

#include "platform/AppFolders.h"
#include "platform/HeadlessGLContext.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/TestShaderSources.h"

#include <gtest/gtest.h>
#include <pwd.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <string>
#include <vector>

namespace {

namespace fs = std::filesystem;
using platform::GLContext;

using testsupport::ScopedEnvironment;

// Makes a fresh directory under the system temporary folder and deletes it, with everything in it,
// when the object goes out of scope.
class TemporaryFolder {
 public:
  TemporaryFolder() {
    // mkdtemp replaces the trailing XXXXXX in place, so the pattern must be a writable string and
    // not a literal.
    std::string pattern = (fs::temp_directory_path() / "mendora-platform-XXXXXX").string();
    m_path = mkdtemp(pattern.data());
  }
  ~TemporaryFolder() { fs::remove_all(m_path); }
  const fs::path& path() const { return m_path; }

 private:
  fs::path m_path;
};

// The version reads 0 whenever the engine has no context, so the first expectation also needs
// every earlier test in this process to have left none behind.
TEST(PlatformServices, OpenGLVersionIsTwoWhileTheEngineHasAContext) {
  EXPECT_EQ(getOpenGLVersion(), 0);
  auto context = platform::HeadlessGLContext::create();
  ASSERT_TRUE(context);
  GLContext::setEngineContext(context.get());
  EXPECT_EQ(getOpenGLVersion(), 2) << "the context was asked for ES 2, whatever version Mesa gives";
  // Only the context's destruction happens here, so the expectation after it shows that destroying
  // the context clears it from the engine.
  context.reset();
  EXPECT_EQ(getOpenGLVersion(), 0) << "a destroyed context is no longer the engine's";
}

// Creating a context leaves the generation as it was. Only handing it to the engine changes the
// generation, which then equals that context's own counter.
TEST(PlatformServices, GenerationFollowsTheEngineContext) {
  const unsigned before = getGLContextGeneration();
  auto context = platform::HeadlessGLContext::create();
  ASSERT_TRUE(context);
  EXPECT_EQ(getGLContextGeneration(), before);
  GLContext::setEngineContext(context.get());
  EXPECT_NE(getGLContextGeneration(), before);
  EXPECT_EQ(getGLContextGeneration(), context->generation());
}

TEST(PlatformServicesDeathTest, CheckOpenGLContextStopsUnlessTheContextIsCurrentHere) {
  // The threadsafe style starts a new copy of the test program for each death statement, running
  // only this test. The child therefore begins with no engine context, which is the "no context at
  // all" case.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // The anchored pattern needs the child's whole stderr to be exactly the message and its newline.
  EXPECT_DEATH(checkOpenGLContext(), "^gl context error!\n$") << "no context at all";

  auto context = platform::HeadlessGLContext::create();
  ASSERT_TRUE(context);
  GLContext::setEngineContext(context.get());
  // Inside the child a second context becomes the engine's without being made current on the
  // calling thread, and the check must treat that as an error too.
  EXPECT_DEATH(
      {
        auto engine = platform::HeadlessGLContext::create();
        GLContext::setEngineContext(engine.get());
        checkOpenGLContext();
      },
      "gl context error!") << "a context that is not current on this thread";
  // The final call returns normally only because this scope makes the context current on this
  // thread.
  GLContext::CurrentScope scope(*context);
  checkOpenGLContext();
}

TEST(PlatformServices, ResourcesAreReadWholeFromTheBundleFolder) {
  TemporaryFolder bundle;
  ScopedEnvironment environment("MENDORA_BUNDLE_DIR", bundle.path().c_str());
  // The explicit length keeps the embedded NUL and high bytes, which a constructor from a plain C
  // string would cut at the first NUL. An exact match therefore shows the resource is read as
  // binary, not as text.
  const std::string bytes("enciphered\0\x01\xff data", 19);
  std::ofstream(bundle.path() / "programs_data.bin", std::ios::binary) << bytes;

  EXPECT_EQ(readResourceFileToString("programs_data.bin"), bytes);
  EXPECT_EQ(readResourceFileToString("programs_inf.bin"), "") << "a missing resource reads as empty";
}

TEST(PlatformServices, BundleFolderDefaultsToTheFolderNextToTheExecutable) {
  // Passing nullptr unsets the variable for the scope, so the fallback path is what runs.
  ScopedEnvironment environment("MENDORA_BUNDLE_DIR", nullptr);
  // On Linux /proc/self/exe is a link to the running program, and the default bundle path is built
  // from its folder.
  const fs::path executable = fs::read_symlink("/proc/self/exe");
  EXPECT_EQ(platform::bundleFolder(), (executable.parent_path() / "bundle").string());
}

TEST(PlatformServices, DocumentsFolderFollowsTheXdgRules) {
  TemporaryFolder home;
  ScopedEnvironment homeEnvironment("HOME", home.path().c_str());
  const fs::path defaultDocuments = home.path() / ".local/share/mendora/Documents";
  const fs::path dataHome = home.path() / "data";

  struct Case {
    const char* xdgDataHome;
    fs::path expected;
  };
  // Unset, empty and relative values all fall back to the default under HOME, following the XDG
  // rule that relative paths are ignored. Only an absolute value is used, with the program's own
  // subfolder appended.
  for (const Case& c : {Case{nullptr, defaultDocuments}, Case{"", defaultDocuments},
                        Case{"relative/data", defaultDocuments}, Case{dataHome.c_str(), dataHome / "mendora/Documents"}}) {
    ScopedEnvironment environment("XDG_DATA_HOME", c.xdgDataHome);
    const std::string documents = getPlatformDocumentRootFolder("");
    EXPECT_EQ(documents, c.expected.string()) << "XDG_DATA_HOME=" << (c.xdgDataHome ? c.xdgDataHome : "(unset)");
    EXPECT_TRUE(fs::is_directory(documents)) << "the engine writes into it at once";
  }
}

TEST(PlatformServices, HomeTemporaryCachesDataAndConfigFoldersFollowTheXdgRules) {
  TemporaryFolder home;
  ScopedEnvironment homeEnvironment("HOME", home.path().c_str());
  const fs::path stateHome = home.path() / "state";
  const fs::path configHome = home.path() / "config";
  const fs::path cacheHome = home.path() / "cache";
  const fs::path dataHome = home.path() / "data";
  struct Case {
    const char* variable;
    const char* value;
    std::string (*folder)();
    fs::path expected;
  };
  // Each row pairs one variable with one folder function. The relative XDG_CONFIG_HOME row falls
  // back to HOME/.config exactly as the unset row does.
  for (const Case& c : {Case{"XDG_STATE_HOME", nullptr, platform::temporaryFolder, home.path() / ".local/state/mendora/tmp"},
                        Case{"XDG_STATE_HOME", stateHome.c_str(), platform::temporaryFolder, stateHome / "mendora/tmp"},
                        Case{"XDG_STATE_HOME", stateHome.c_str(), platform::applicationHomeFolder, stateHome / "mendora"},
                        Case{"XDG_CACHE_HOME", nullptr, platform::cachesFolder, home.path() / ".cache/mendora"},
                        Case{"XDG_CACHE_HOME", cacheHome.c_str(), platform::cachesFolder, cacheHome / "mendora"},
                        Case{"XDG_DATA_HOME", nullptr, platform::dataFolder, home.path() / ".local/share/mendora"},
                        Case{"XDG_DATA_HOME", dataHome.c_str(), platform::dataFolder, dataHome / "mendora"},
                        Case{"XDG_CONFIG_HOME", nullptr, platform::configFolder, home.path() / ".config/mendora"},
                        Case{"XDG_CONFIG_HOME", "relative", platform::configFolder, home.path() / ".config/mendora"},
                        Case{"XDG_CONFIG_HOME", configHome.c_str(), platform::configFolder, configHome / "mendora"}}) {
    ScopedEnvironment environment(c.variable, c.value);
    const std::string folder = c.folder();
    EXPECT_EQ(folder, c.expected.string()) << c.variable << "=" << (c.value ? c.value : "(unset)");
    EXPECT_TRUE(fs::is_directory(folder));
  }
  ScopedEnvironment environment("XDG_STATE_HOME", stateHome.c_str());
  // With an absolute XDG_STATE_HOME, the temporary folder must be the application home folder plus
  // /tmp.
  EXPECT_EQ(platform::applicationHomeFolder() + "/tmp", platform::temporaryFolder());
}

TEST(PlatformServices, FoldersAreCreatedOnceAndNeverInTheUsersOwnFolders) {
  // Test programs run in user folders of their own: the user's settings and sessions stay untouched.
  std::vector<std::string> userHomes;
  // Both the HOME variable and the password database entry are checked, since either one could
  // name the real user's home while the other points elsewhere.
  if (const char* home = std::getenv("HOME")) userHomes.push_back(home);
  if (const passwd* user = getpwuid(getuid())) userHomes.push_back(user->pw_dir);
  for (const auto folder : {platform::configFolder, platform::temporaryFolder, platform::dataFolder,
                            platform::cachesFolder, platform::documentsFolder, platform::desktopEntriesFolder}) {
    const std::string path = folder();
    // rfind at position 0 is a prefix test. The trailing slash keeps a home of /home/pat from also
    // matching a path under /home/pat2.
    for (const std::string& home : userHomes) EXPECT_NE(path.rfind(home + "/", 0), 0u) << path;
  }

  TemporaryFolder home;
  ScopedEnvironment environment("XDG_CONFIG_HOME", home.path().c_str());
  const std::string config = platform::configFolder();
  ASSERT_TRUE(fs::is_directory(config));
  // fs::remove deletes a directory only while it is empty, which it is right after being made.
  fs::remove(config);
  EXPECT_EQ(platform::configFolder(), config);
  EXPECT_FALSE(fs::exists(config)) << "made on the first call only, not on every call";
}

// The installed sources are process-wide, so the lookup finds them without any handle being
// passed.
TEST(PlatformServices, ShaderSourcesComeFromTheProcessWideManager) {
  mendora_test::installShaderSources({{"probe.fsh", "void main() {}\n"}});
  EXPECT_EQ(getPlatformShaderSource("probe.fsh"), "void main() {}\n");

  // The missing lookup must return an empty string and also log the shader's name, which
  // CaptureStderr collects for the search below.
  testing::internal::CaptureStderr();
  EXPECT_EQ(getPlatformShaderSource("missing.vsh"), "");
  EXPECT_NE(testing::internal::GetCapturedStderr().find("getShaderData: Shader missing.vsh not found."),
            std::string::npos);
}

}  // namespace
