// The application delegate: the launch sequence, the life cycle, files handed over, quick actions and termination.
#pragma once

#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "Retouch/Sources/Application/QuickActions.h"
#include "Retouch/Sources/Application/RoveredUvoradu.h"
#include "Retouch/Help/MendoraHelpScreens.h"
#include "platform/CommandLine.h"
#include "platform/PropertyList.h"
#include "platform/ui/Application.h"

namespace platform {
class UserDefaults;
}

// Owns the window manager (created at launch, kept until termination) and the presets of the
// process (g_presets). Main thread only.
class AppDelegate : public ui::ApplicationDelegate {
 public:
  // The desktop services the delegate reaches through narrow functions; an empty one is skipped.
  struct Services {
    // Replaces the program's quick actions by these, in this order.
    std::function<void(const std::vector<QuickAction>&)> installQuickActions;
    // Saves the persistent store (made on its first use); false with the error and its details.
    std::function<bool(std::string& error, std::string& details)> saveContext;
  };

  static constexpr char KSocialNetworksUploadTextKey[] = "SocialNetworksUploadText";
  static constexpr char KSocialNetworksUploadText[] = "Mendora is an app to make your photos stand out.";
  static constexpr char KImageProportionKey[] = "ImageProportion";

  // The defaults hold "imageWasOpened" and the start screen's flags; they outlive the delegate.
  explicit AppDelegate(platform::UserDefaults& defaults, Services services = {});
  ~AppDelegate() override;

  // The launch: presets, analytics, the undo store's clean-up, the window manager and its
  // window, then the file the program was started with (checked like any file handed over).
  void applicationDidFinishLaunching(ui::Application& application, const std::optional<std::string>& file) override;
  // Every tracked touch is cancelled.
  void applicationWillResignActive(ui::Application& application) override;
  void applicationDidEnterBackground(ui::Application& application) override;
  void applicationWillEnterForeground(ui::Application& application) override;
  // A file dropped on the window.
  void applicationOpenURL(ui::Application& application, const std::string& url) override;
  // A running removal is cancelled (in the editing view's scope, like every main-thread engine
  // call) and awaited with no lock held, the undo store flushed, the persistent store saved, the
  // presets written; then the window manager and its screens go.
  void applicationWillTerminate(ui::Application& application) override;

  // A file handed over after launch. A path that is not an existing regular file is refused with
  // the editing screen's "This file cannot be opened." alert (false). The file the program was
  // started with is already on its way: handing the same file over again next only clears the
  // launch flag (a desktop hands no launch file over twice, so another file is opened).
  bool handleOpenURL(const std::string& url);
  // "new-work": the picker; "last-edited": the last session; other types nothing.
  void performActionForShortcutItem(const std::string& type);
  // A request a later start of the program handed over: the window comes to the front, then its
  // file is handed over and its quick action run.
  void handleLaunchRequest(const platform::LaunchRequest& request);
  // Installs the quick actions chosen by createShortcuts from the user default "imageWasOpened".
  void setImageOpenedState();
  void logEventForFlury(const std::string& event);

  // The presets: the user's or the bundle's "save.dat", with the two keys this program needs.
  void initPressets();
  void saveContext();

  ui::Window* window() const;
  ui::Window* setWindow(std::unique_ptr<ui::Window> window);
  RoveredUvoradu* manager() const { return m_manager.get(); }
  bool launchOptionsAreNotEmpty() const { return m_launchOptionsAreNotEmpty; }

 private:
  void cancelRunningRemoval();

  platform::UserDefaults& m_defaults;
  Services m_services;
  // The first start's welcome stays away when the program was started to open a photo.
  MendoraHelpScreens m_helpScreens{[this] { return !m_launchUrl.empty(); }};
  std::unique_ptr<RoveredUvoradu> m_manager;
  bool m_launchOptionsAreNotEmpty = false;
  std::string m_launchUrl;
  // Posted main-thread steps find out through it that the delegate is gone.
  std::shared_ptr<AppDelegate*> m_self = std::make_shared<AppDelegate*>(this);
};
