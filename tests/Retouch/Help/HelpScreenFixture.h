// A window of a chosen device for the help screens, on the virtual clock; taps go through the window
// as a person's would.
#pragma once

#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/Window.h"
#include "platform/AppFolders.h"
#include "tests/platform/ui/ApplicationFixture.h"
#include "tests/platform/ui/GoldenImage.h"
#include "tests/support/ScopedEnvironment.h"
#include "tests/support/SysInfoTestApi.h"
#include "tests/support/TemporaryFolder.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <optional>
#include <string>

class HelpScreenTest : public uitest::ApplicationTest {
 protected:
  void TearDown() override {
    window = nullptr;
    application.reset();
  }

  // The device the screens are built for; the window takes its size.
  void useDevice(platform::UserInterfaceIdiom idiom, ui::Size size, double scale = 2) {
    m_profile.reset();
    m_profile.emplace(SysInfoTestApi::profile(idiom, size.width, size.height, scale));
    window = &openWindow(size);
  }
  void usePhone(double height = 568) { useDevice(platform::UserInterfaceIdiom::Phone, {320, height}); }
  void useTablet() { useDevice(platform::UserInterfaceIdiom::Pad, {768, 1024}); }

  // A plain screen as the window's root, for help screens to be presented over.
  ui::ViewController& presenter() {
    if (!m_presenter) m_presenter = window->setRootViewController(std::make_unique<ui::ViewController>());
    return *m_presenter;
  }

  // Time passes, then the screens are laid out as for the next frame.
  void advance(double seconds) {
    clock.advance(seconds);
    application->runLoop().runPending();
    if (window) window->rootView().layoutIfNeeded();
  }

  // A tap at the centre of a view, then time for what it starts.
  void tap(ui::View& view, double settle = 1.0) {
    const ui::Point at = view.convertPoint({view.bounds().midX(), view.bounds().midY()}, nullptr);
    window->touchDispatcher().touchBegan(0, at, clock.now());
    window->touchDispatcher().touchEnded(0, at, clock.now() + 0.05);
    advance(settle);
  }

  // A second on, the window's picture (written to the test output) against the reference a person
  // looked at.
  void expectWindowMatches(const std::string& name) {
    advance(1.0);
    window->render();
    const std::shared_ptr<platform::PlatformImage> frame = window->readPixels();
    ASSERT_TRUE(frame);
    frame->writePNG(outputPath(name + ".png"));
    EXPECT_TRUE(uitest::matchesGoldenImage(*frame, name));
  }

  // A bundle of the test's own for the rest of the test: the build's files, those keep refuses left
  // out; the test adds its own to the folder answered.
  const std::filesystem::path& useBundleCopy(const std::function<bool(const std::filesystem::path&)>& keep) {
    const std::filesystem::path real = platform::bundleFolder();
    for (const auto& entry : std::filesystem::directory_iterator(real))
      if (keep(entry.path())) std::filesystem::create_symlink(entry.path(), m_bundle.path() / entry.path().filename());
    m_bundleOverride.emplace("MENDORA_BUNDLE_DIR", m_bundle.path().c_str());
    return m_bundle.path();
  }
  // The bundle with a strings table of a language whose marker ("EN") the bundle lacks.
  void useLanguageMarker(const std::string& language, const std::string& marker) {
    // The language's own folder is made anew: a link would lead the new table into the build's bundle.
    const std::string tables = language + ".lproj";
    const std::filesystem::path folder =
        useBundleCopy([&](const std::filesystem::path& file) { return file.filename() != tables; }) / tables;
    std::filesystem::create_directories(folder);
    std::ofstream(folder / "Localizable.strings") << "\"EN\" = \"" << marker << "\";\n";
    m_languageOverride.emplace("LANGUAGE", language.c_str());
  }

  ui::Window* window = nullptr;
  testsupport::ScopedEnvironment language{"LANGUAGE", "en"};

 private:
  testsupport::TemporaryFolder m_bundle;
  std::optional<testsupport::ScopedEnvironment> m_bundleOverride;
  std::optional<testsupport::ScopedEnvironment> m_languageOverride;
  std::optional<SysInfoTestApi::ScopedProfile> m_profile;
  ui::ViewController* m_presenter = nullptr;
};
