// Laying out the picker screen, making its thumbnails in the background and answering once.
#include "Retouch/Sources/ImagePicker/PhotoPickerViewController.h"

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <string>

#include "platform/BackgroundWork.h"
#include "platform/DeviceProfile.h"
#include "platform/RunLoop.h"
#include "platform/ui/Image.h"

namespace {

const ui::Color KBarColour = ui::Color::rgb(42, 47, 61);
const ui::Color KGridColour = ui::Color::rgb(26, 30, 41);
const ui::Color KListColour = ui::Color::rgb(239, 239, 244);
const ui::Color KPlaceholderColour = ui::Color::rgb(60, 66, 82);

// Falls back to the system font of the same size when no font has that name.
ui::Font fontOfSize(const char* name, double size) {
  const std::optional<ui::Font> font = ui::Font::fontWithName(name, size);
  return font ? *font : ui::Font::systemFont(size);
}

}  // namespace

PhotoPickerViewController::PhotoPickerViewController(std::vector<platform::PhotoAlbum> albums,
                                                     PhotoPickerAnswers answers, BackgroundRunner runner)
    : m_albums(std::move(albums)), m_answers(std::move(answers)), m_runner(std::move(runner)),
      m_generation(std::make_shared<unsigned>(0)) {
  // An empty runner is replaced by one that posts to the global concurrent queue, so
  // requestThumbnail can always call m_runner.
  if (!m_runner) m_runner = [](std::function<void()> work) { platform::ConcurrentQueue::global().async(std::move(work)); };
  setTitle("Photos");
}

PhotoPickerViewController::~PhotoPickerViewController() {
  // Invalidating stops change callbacks into this object before it is destroyed.
  if (m_watcher) m_watcher->invalidate();
  // Cancels a pending delayed reread whose block captures this; skipped when there is no main run
  // loop.
  if (platform::RunLoop::hasMain()) platform::RunLoop::main().cancelPreviousPerformRequests(this);
}

void PhotoPickerViewController::watchFolders(const std::vector<std::string>& folders, AlbumReader reader) {
  // The reader is stored even when no watcher can be made; folder changes are then never seen.
  m_reader = std::move(reader);
  if (!m_watcher) m_watcher = platform::FolderWatcher::create(this);
  if (!m_watcher) return;
  std::error_code error;
  for (const std::string& folder : folders) {
    // Folders that do not exist are skipped; album folders made later are added after a reread.
    if (std::filesystem::is_directory(folder, error)) m_watcher->watchFolder(folder);
  }
}

void PhotoPickerViewController::folderDidChange(platform::FolderWatcher&, const platform::FolderChange&) {
  platform::RunLoop& loop = platform::RunLoop::main();
  // Each change cancels the pending reread and schedules a new one, so a burst of changes leads to
  // one reread KRereadDelay after the last of them.
  loop.cancelPreviousPerformRequests(this);
  loop.performAfterDelay({this, "rereadAlbums", {}}, KRereadDelay, [this] {
    if (!m_reader) return;
    setAlbums(m_reader());
    // An album folder made meanwhile is watched from now on.
    for (const platform::PhotoAlbum& album : m_albums) m_watcher->watchFolder(album.folder);
  });
}

void PhotoPickerViewController::setAlbums(std::vector<platform::PhotoAlbum> albums) {
  // The open album is remembered by folder, not by index, because the new list may be ordered
  // differently. If its folder moves from index 2 to index 0, index 0 opens; if it is gone, or
  // nothing was open, album 0 opens.
  const std::string openFolder = m_open < m_albums.size() ? m_albums[m_open].folder : std::string();
  m_albums = std::move(albums);
  size_t open = 0;
  for (size_t index = 0; index < m_albums.size(); ++index) {
    if (m_albums[index].folder == openFolder) open = index;
  }
  // Before the view loads, only the list is replaced; viewDidLoad then opens album 0.
  if (!m_grid) return;
  m_albumList->reloadData();
  openAlbum(open);
}

void PhotoPickerViewController::viewDidLoad() {
  // m_grid is set here, and the other methods test it to know whether the views exist yet.
  ui::View& root = view();
  root.setBackgroundColor(KGridColour);
  m_bar = root.addSubview(std::make_unique<ui::View>());
  m_bar->setBackgroundColor(KBarColour);
  // The Cancel button sits at a fixed frame from x 8 to x 88, which layoutScreen keeps the title
  // clear of.
  m_cancel = static_cast<ui::Button*>(m_bar->addSubview(std::make_unique<ui::Button>(ui::Rect{8, 6, 80, 32})));
  m_cancel->setTitle("Cancel", ui::kControlStateNormal);
  m_cancel->setTitleColor(ui::Color::white(), ui::kControlStateNormal);
  m_cancel->titleLabel().setFont(fontOfSize("Roboto-Medium", 15));
  m_cancel->addTarget(this, [this](ui::Control&) { answerCancelled(); }, ui::kControlEventTouchUpInside);
  m_title = static_cast<ui::Label*>(m_bar->addSubview(std::make_unique<ui::Label>()));
  m_title->setFont(fontOfSize("Roboto-Medium", 17));
  m_title->setTextColor(ui::Color::white());
  m_title->setTextAlignment(ui::TextAlignment::Center);
  m_albumList = static_cast<ui::TableView*>(root.addSubview(std::make_unique<ui::TableView>()));
  m_albumList->setBackgroundColor(KListColour);
  m_albumList->setTableDelegate(this);
  m_albumList->setDataSource(this);
  m_grid = static_cast<ui::ScrollView*>(root.addSubview(std::make_unique<ui::ScrollView>()));
  m_grid->setBackgroundColor(KGridColour);
  // Layout runs before the album opens, so the grid already has its width when layoutGrid places
  // the thumbnails.
  layoutScreen();
  openAlbum(0);
}

void PhotoPickerViewController::viewDidLayoutSubviews() { layoutScreen(); }

void PhotoPickerViewController::layoutScreen() {
  if (!m_grid) return;
  const ui::Size size = view().bounds().size;
  const double contentHeight = std::max(0.0, size.height - KBarHeight);
  m_bar->setFrame({0, 0, size.width, KBarHeight});
  // The title leaves 96 points on each side, so it never covers the Cancel button.
  m_title->setFrame({96, 0, std::max(0.0, size.width - 192), KBarHeight});
  m_albumList->setFrame({0, KBarHeight, KAlbumListWidth, contentHeight});
  // The grid takes the width to the right of the album list: a 1000-point-wide screen gives an
  // 800-point grid.
  m_grid->setFrame({KAlbumListWidth, KBarHeight, std::max(0.0, size.width - KAlbumListWidth), contentHeight});
  layoutGrid();
}

int PhotoPickerViewController::numberOfRows(ui::TableView&, int) { return static_cast<int>(m_albums.size()); }

std::unique_ptr<ui::TableViewCell> PhotoPickerViewController::cellForRow(ui::TableView& tableView,
                                                                        const ui::IndexPath& indexPath) {
  std::unique_ptr<ui::TableViewCell> cell = tableView.dequeueReusableCell("album");
  if (!cell) cell = std::make_unique<ui::TableViewCell>("album");
  const platform::PhotoAlbum& album = m_albums[static_cast<size_t>(indexPath.row)];
  cell->textLabel().setText(album.title + "  (" + std::to_string(album.assets.size()) + ")");
  cell->textLabel().setFont(fontOfSize("Roboto-Regular", 15));
  return cell;
}

void PhotoPickerViewController::didSelectRow(ui::TableView&, const ui::IndexPath& indexPath) {
  openAlbum(static_cast<size_t>(indexPath.row));
}

void PhotoPickerViewController::openAlbum(size_t index) {
  if (!m_grid) return;
  // Bumping the generation makes thumbnails still on their way for the previous album get dropped
  // when they arrive.
  ++*m_generation;
  for (ui::Button* button : m_photoButtons) button->removeFromSuperview();
  m_photoButtons.clear();
  m_open = index;
  // An index past the end, as with an empty list, shows "No photos" with an empty grid; m_open
  // keeps that index, and answerChosen checks it.
  if (index >= m_albums.size()) {
    m_title->setText("No photos");
    return;
  }
  m_title->setText(m_albums[index].title);
  m_albumList->selectRow(ui::IndexPath{0, static_cast<int>(index)}, false, ui::TableViewScrollPosition::None);
  for (size_t photo = 0; photo < m_albums[index].assets.size(); ++photo) {
    auto* button = static_cast<ui::Button*>(m_grid->addSubview(std::make_unique<ui::Button>()));
    button->setBackgroundColor(KPlaceholderColour);
    // The button captures the photo's position, not its path; answerChosen looks up the path in
    // the open album at the time of the tap.
    button->addTarget(this, [this, photo](ui::Control&) { answerChosen(photo); }, ui::kControlEventTouchUpInside);
    m_photoButtons.push_back(button);
    requestThumbnail(photo);
  }
  layoutGrid();
}

void PhotoPickerViewController::layoutGrid() {
  const double width = m_grid->bounds().size.width;
  const double pitch = KThumbnailSide + KThumbnailGap;
  // Columns fit after the leading gap: an 800-point grid gives floor(796 / 100) = 7. The minimum
  // of one column keeps a narrow grid laid out.
  const int columns = std::max(1, static_cast<int>(std::floor((width - KThumbnailGap) / pitch)));
  for (size_t i = 0; i < m_photoButtons.size(); ++i) {
    const double column = static_cast<double>(static_cast<int>(i) % columns);
    const double row = static_cast<double>(static_cast<int>(i) / columns);
    // With 7 columns, photo 9 is in column 2 of row 1, at (204, 104).
    m_photoButtons[i]->setFrame({KThumbnailGap + column * pitch, KThumbnailGap + row * pitch, KThumbnailSide, KThumbnailSide});
  }
  const double rows = std::ceil(static_cast<double>(m_photoButtons.size()) / columns);
  // Ten photos in 7 columns take 2 rows, so the content is 4 + 2 × 100 = 204 points tall.
  m_grid->setContentSize({width, KThumbnailGap + rows * pitch});
}

void PhotoPickerViewController::requestThumbnail(size_t photo) {
  const std::string path = m_albums[m_open].assets[photo].path;
  const double scale = platform::DeviceProfile::current().scale;
  // The side is in pixels: 96 points at scale 2 gives 192.
  const int side = static_cast<int>(std::lround(KThumbnailSide * scale));
  const unsigned generation = *m_generation;
  std::weak_ptr<unsigned> current = m_generation;
  // The path is captured by value, so the background work never reads m_albums.
  m_runner([this, path, side, scale, generation, current, photo] {
    std::shared_ptr<const platform::PlatformImage> thumbnail = photo_thumbnail::makeThumbnail(path, side);
    // When no thumbnail can be made, the button keeps its placeholder colour.
    if (!thumbnail) return;
    platform::RunLoop::main().performOnMainThread(
        [this, thumbnail, scale, generation, current, photo] {
          const std::shared_ptr<unsigned> live = current.lock();
          // The thumbnail is dropped when the counter is gone with the screen, when another album
          // was opened meanwhile, or when the button no longer exists.
          if (!live || *live != generation || photo >= m_photoButtons.size()) return;
          m_photoButtons[photo]->setBackgroundImage(ui::Image::imageWithPicture(thumbnail, scale),
                                                    ui::kControlStateNormal);
        },
        false);
  });
}

void PhotoPickerViewController::answerChosen(size_t photo) {
  // Ignores a second answer and any position outside the open album, such as one left over after a
  // reread.
  if (m_answered || m_open >= m_albums.size() || photo >= m_albums[m_open].assets.size()) return;
  m_answered = true;
  m_answers.chosen(m_albums[m_open].assets[photo].path);
}

void PhotoPickerViewController::answerCancelled() {
  // A cancel after a choice is ignored, so only one of the two answers is ever given.
  if (m_answered) return;
  m_answered = true;
  m_answers.cancelled();
}
