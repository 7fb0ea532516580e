// Loading, sharing, releasing and forgetting resource textures, with the editor's test host.
#include "OpenGL/PhotoEditor/ResourceManagerImpl.h"

#include <GLES2/gl2.h>

#include <string>
#include <vector>

#include "EditorTest.h"
#include "OpenGL/GLUtils/MyGL.h"

namespace {

using namespace PhotoEditorResourceTextures;

// Every image loads as a small real texture whose size tells the images apart.
class ResourceManagerTest : public mendora_test::EditorTest {
 protected:
  // Installs a stub texture loader before the manager is built. The stub makes the width the image
  // name's length and the height 3, so "tap_edge.png" loads as a 12 x 3 texture.
  void SetUp() override {
    EditorTest::SetUp();
    ui().textureLoader = [](const std::string& name, int* width, int* height, int) {
      *width = static_cast<int>(name.size());
      *height = 3;
      // At four bytes per RGBA pixel, "tap_edge.png" gets 4 * 3 * 12 = 144 bytes, every one set to
      // 0x80.
      const std::vector<uint8_t> pixels(4 * 3 * name.size(), 0x80);
      return MyGL::createRGBATexture(*width, *height, pixels.data());
    };
    manager = std::make_unique<ResourceManagerImpl>(&editor());
  }

  // The manager holds a pointer to the fixture's editor, so it is destroyed before the editor host
  // is torn down.
  void TearDown() override {
    manager.reset();
    EditorTest::TearDown();
  }

  // Counts the host's recorded loadTextureFromFile calls. A cached hit adds nothing to the count,
  // and each fresh load adds one.
  int loads() { return ui().count("loadTextureFromFile"); }

  // Creates a texture directly, without the manager, so the manager has never handed this name
  // out.
  static unsigned foreignTexture() {
    const uint8_t pixel[4] = {1, 2, 3, 4};
    return MyGL::createRGBATexture(1, 1, pixel);
  }

  std::unique_ptr<ResourceManagerImpl> manager;
};

TEST_F(ResourceManagerTest, HoldersShareOneLoadAndTheLastReleaseDeletesIt) {
  int width = 0, height = 0;
  unsigned first = manager->getTexture(KTapEdgeTexture, &width, &height, true);
  // The second request passes null size pointers and must get the first request's name back
  // without another load.
  unsigned second = manager->getTexture(KTapEdgeTexture, nullptr, nullptr, true);
  ASSERT_NE(first, 0u);
  EXPECT_EQ(second, first);
  EXPECT_EQ(width, static_cast<int>(std::string("tap_edge.png").size()));
  EXPECT_EQ(height, 3);
  // Two holders asked for the image, yet the host recorded only one load.
  EXPECT_EQ(ui().calls(), std::vector<std::string>{"loadTextureFromFile tap_edge.png 1"});

  const unsigned texture = first;
  // releaseTexture zeroes the variable it is given and drops one count. One holder is left, so the
  // GL texture stays alive.
  manager->releaseTexture(first);
  EXPECT_EQ(first, 0u);
  EXPECT_TRUE(glIsTexture(texture));
  // The last holder's release deletes the GL texture.
  manager->releaseTexture(second);
  EXPECT_EQ(second, 0u);
  EXPECT_FALSE(glIsTexture(texture));

  // The entry is empty again: the next holder loads the image anew.
  unsigned again = manager->getTexture(KTapEdgeTexture, nullptr, nullptr, false);
  EXPECT_NE(again, 0u);
  // Both this test's loads are counted: the first request and this one.
  EXPECT_EQ(loads(), 2);
  manager->releaseTexture(again);
}

TEST_F(ResourceManagerTest, NamesFindTheirNumbers) {
  const struct {
    const char* name;
    int id;
  } cases[] = {
      {"tap_edge.png", 147},
      {"md_loupe.png", 137},
      {"CloneStampBrushMask03.jpg", 266},
      {"CloneStampBrushMask03.png", 266},  // bundled as JPEG, asked for as PNG
      {"filter_old_photo2.png", 226},
      {"tap_edge.jpg", -1},  // the fallback only goes from PNG to JPEG
      {"png", -1},
      {"", -1},
      {"no_such_image.png", -1},
  };
  // getTextureId matches whole names only. For a PNG name with no entry, it also tries the same
  // stem as JPEG. A bare extension, the empty name and unknown names all give -1.
  for (const auto& c : cases) EXPECT_EQ(manager->getTextureId(c.name), c.id) << c.name;
  // Every table name finds its own entry, so no name hides another.
  for (int id = 0; id < KResourceTexturesCount; ++id)
    ASSERT_EQ(manager->getTextureId(getResourceName(static_cast<ResourceTextures>(id))), id);
}

TEST_F(ResourceManagerTest, IdsOutsideTheTableGiveNoTexture) {
  // Every one of these ids gives texture 0 and sets both sizes to 0, even though the sizes start
  // at 7.
  for (int id : {-1, -568, 568, 100000}) {
    int width = 7, height = 7;
    // Captures stderr around the call so the range message can be searched afterwards.
    testing::internal::CaptureStderr();
    EXPECT_EQ(manager->getTexture(static_cast<ResourceTextures>(id), &width, &height, true), 0u) << id;
    const std::string log = testing::internal::GetCapturedStderr();
    EXPECT_EQ(width, 0) << id;
    EXPECT_EQ(height, 0) << id;
    // Only ids at or past the table's count are checked for the range message. Negative ids are
    // only expected to give 0.
    if (id >= KResourceTexturesCount) {
      EXPECT_NE(log.find("Resource texture " + std::to_string(id) + " is out of range [0,568)"), std::string::npos)
          << log;
    }
  }
  // None of the ids reached the loader.
  EXPECT_EQ(loads(), 0);
}

TEST_F(ResourceManagerTest, ReleasingATextureNeverHandedOutDeletesIt) {
  unsigned texture = foreignTexture();
  const unsigned name = texture;
  // incTextureRef returns false for a name the manager did not hand out.
  EXPECT_FALSE(manager->incTextureRef(texture));
  // Releasing a name the manager does not count still deletes the texture and zeroes the variable.
  manager->releaseTexture(texture);
  EXPECT_EQ(texture, 0u);
  EXPECT_FALSE(glIsTexture(name));
}

TEST_F(ResourceManagerTest, AnExtraReferenceNeedsAnExtraRelease) {
  unsigned texture = manager->getTexture(KSelectionEdgeTexture, nullptr, nullptr, false);
  const unsigned name = texture;
  // An extra reference on a counted texture returns true, so the name now needs two releases.
  EXPECT_TRUE(manager->incTextureRef(texture));
  // The copy keeps the name, because releaseTexture zeroes only the variable passed to it.
  unsigned copy = texture;
  manager->releaseTexture(texture);
  EXPECT_TRUE(glIsTexture(name));
  manager->releaseTexture(copy);
  EXPECT_FALSE(glIsTexture(name));
  unsigned none = 0;
  // Name 0 is not counted, so incTextureRef adds no reference and returns false.
  EXPECT_FALSE(manager->incTextureRef(none));
}

TEST_F(ResourceManagerTest, RecreatingForgetsWithoutDeleting) {
  unsigned old = manager->getTexture(KSelectionEdgeTexture, nullptr, nullptr, false);
  // recreateGLResources drops the manager's records but deletes no texture, as the next line
  // checks.
  manager->recreateGLResources();
  EXPECT_TRUE(glIsTexture(old));
  // The entry is empty now, so the image loads again under a new name: two loads in all.
  unsigned fresh = manager->getTexture(KSelectionEdgeTexture, nullptr, nullptr, false);
  EXPECT_NE(fresh, old);
  EXPECT_EQ(loads(), 2);
  manager->releaseTexture(fresh);
  // The old name is no longer counted, so giving it back deletes it like any foreign texture.
  const unsigned oldName = old;
  manager->releaseTexture(old);
  EXPECT_FALSE(glIsTexture(oldName));
}

TEST_F(ResourceManagerTest, ReleasingGLResourcesDeletesEveryCountedTexture) {
  const unsigned edge = manager->getTexture(KSelectionEdgeTexture, nullptr, nullptr, false);
  const unsigned loupe = manager->getTexture(KMdLoupeTexture, nullptr, nullptr, false);
  vect2<float> size{5, 5};
  // The sub-texture overload asks the host through getSubTexture. Here the host gives texture 0,
  // and size.x is set to 0.
  const unsigned sub = manager->getTexture("atlas.png", 1, 2, &size);
  EXPECT_EQ(sub, 0u);
  EXPECT_EQ(size.x, 0.0f);
  EXPECT_EQ(ui().count("getSubTexture"), 1);

  // releaseGLResources deletes every counted texture and empties the entries. The next request
  // therefore loads again, making three loads with the two above.
  manager->releaseGLResources();
  EXPECT_FALSE(glIsTexture(edge));
  EXPECT_FALSE(glIsTexture(loupe));
  unsigned reloaded = manager->getTexture(KMdLoupeTexture, nullptr, nullptr, false);
  EXPECT_EQ(loads(), 3);
  manager->releaseTexture(reloaded);
}

TEST_F(ResourceManagerTest, ProcessWideManagerLivesUntilDestroyed) {
  // Drops the fixture's own manager so that only the process-wide one is in play.
  manager.reset();
  ResourceManagerImpl* shared = getResourceManager();
  // getResourceManager returns the same instance on each call until it is destroyed.
  EXPECT_EQ(getResourceManager(), shared);
  const unsigned texture = shared->getTexture(KSubmenuBackgroundTexture, nullptr, nullptr, false);
  // Destroying the instance deletes the textures it counted. The next getResourceManager call
  // builds a new instance, which has to load the image again.
  destroyResourceManager();
  EXPECT_FALSE(glIsTexture(texture));
  unsigned again = getResourceManager()->getTexture(KSubmenuBackgroundTexture, nullptr, nullptr, false);
  EXPECT_EQ(loads(), 2);
  getResourceManager()->releaseTexture(again);
  // Leaves no process-wide instance behind.
  destroyResourceManager();
}

TEST(ResourceManagerDeathTest, NullHostStopsTheProcess) {
  // The threadsafe style re-runs the test binary in the child, so the death happens in a fresh
  // process.
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  // A null editor stops the process with this message.
  EXPECT_DEATH(ResourceManagerImpl(nullptr), "ResourceManager: Editor cannot be NULL!");
}

}  // namespace
