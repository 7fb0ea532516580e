// The picker screen in place of the system picker: albums on the left, the open album's photos as
// thumbnails, newest first; it answers a chosen photo's path or a cancel, once.
#pragma once

#include <functional>
#include <memory>
#include <vector>

#include "Retouch/Sources/ImagePicker/ImagePickerDelegate.h"
#include "Retouch/Sources/ImagePicker/PhotoThumbnail.h"
#include "platform/FolderWatcher.h"
#include "platform/PhotoAlbums.h"
#include "platform/ui/Button.h"
#include "platform/ui/Label.h"
#include "platform/ui/ScrollView.h"
#include "platform/ui/TableView.h"
#include "platform/ui/ViewController.h"

class PhotoPickerViewController : public ui::ViewController,
                                  public ui::TableViewDataSource,
                                  public ui::TableViewDelegate,
                                  private platform::FolderWatcherDelegate {
 public:
  // Runs thumbnail work off the main thread.
  using BackgroundRunner = std::function<void(std::function<void()> work)>;
  static constexpr double KBarHeight = 44;
  static constexpr double KAlbumListWidth = 200;
  static constexpr double KThumbnailSide = 96;
  static constexpr double KThumbnailGap = 4;

  // Thumbnails are made by the runner (default: the global concurrent queue) and set on the main
  // run loop.
  PhotoPickerViewController(std::vector<platform::PhotoAlbum> albums, PhotoPickerAnswers answers,
                            BackgroundRunner runner = {});
  ~PhotoPickerViewController() override;

  void viewDidLoad() override;
  void viewDidLayoutSubviews() override;

  // Reads the albums afresh.
  using AlbumReader = std::function<std::vector<platform::PhotoAlbum>()>;
  // How long after the last change in a watched folder the albums are read again: a copied photo
  // comes as an entry that appears and is then written.
  static constexpr double KRereadDelay = 0.2;
  // Watches the folders (those that exist) for photos that appear, go or are written, and then
  // shows what the reader gives.
  void watchFolders(const std::vector<std::string>& folders, AlbumReader reader);
  // Shows these albums; the open album stays open when its folder is still among them.
  void setAlbums(std::vector<platform::PhotoAlbum> albums);

  // Shows the photos of album index; the first album is open when the screen loads.
  void openAlbum(size_t index);
  size_t openAlbumIndex() const { return m_open; }
  // The thumbnail buttons of the open album, newest photo first.
  const std::vector<ui::Button*>& photoButtons() const { return m_photoButtons; }
  ui::Button& cancelButton() { return *m_cancel; }

  int numberOfRows(ui::TableView&, int section) override;
  std::unique_ptr<ui::TableViewCell> cellForRow(ui::TableView& tableView, const ui::IndexPath& indexPath) override;
  void didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) override;

 private:
  void layoutScreen();
  void layoutGrid();
  void requestThumbnail(size_t photo);
  void answerChosen(size_t photo);
  void answerCancelled();
  void folderDidChange(platform::FolderWatcher& watcher, const platform::FolderChange& change) override;

  std::vector<platform::PhotoAlbum> m_albums;
  PhotoPickerAnswers m_answers;
  BackgroundRunner m_runner;
  bool m_answered = false;
  size_t m_open = 0;
  // Thumbnails arriving for an album no longer open, or after the screen is gone, are dropped.
  std::shared_ptr<unsigned> m_generation;
  ui::View* m_bar = nullptr;
  ui::Button* m_cancel = nullptr;
  ui::Label* m_title = nullptr;
  ui::TableView* m_albumList = nullptr;
  ui::ScrollView* m_grid = nullptr;
  std::vector<ui::Button*> m_photoButtons;
  AlbumReader m_reader;
  std::unique_ptr<platform::FolderWatcher> m_watcher;
};
