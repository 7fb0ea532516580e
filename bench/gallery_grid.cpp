// The gallery's thumbnail grid in a 1024 x 768 window under SDL's offscreen driver, over an album of
// generated 12-megapixel JPEGs (every other one with a camera thumbnail in its EXIF): the time from
// opening the album until every cell on screen shows its first picture and its final one, the
// compositor's frame times (median, 99th percentile) while the album scrolls and its thumbnails
// load, and the peak resident memory. Then the album as full-size pages: each page shown in turn
// (the slowest time to its final picture and the peak resident memory of the pages), then the first
// page again, which the cache serves (its time). Then a Documents folder scanned with a cold and a
// warm cache. Prints one JSON line.
//
//   SDL_VIDEODRIVER=offscreen build/bench/gallery_grid [--photos N] [--size WxH] [--png | --interlaced-png]
//                                                      [--documents N] [--scroll-frames N]
//
// --png writes the album as PNGs of one flat colour a row (an 11000 x 11000 one takes a few hundred
// KB on disk and 460 MiB decoded whole): `--photos 4 --size 11000x11000 --png` is the large-PNG case.
// --interlaced-png writes them Adam7-interlaced, whose passes fill rows all over the picture:
// `--photos 4 --size 11000x11000 --interlaced-png` is the large interlaced case.
// The photos are generated once into $TMPDIR/mendora-gallery-grid-N-WxH[-png|-png-interlaced] and kept
// for later runs.
#include <png.h>

#include <algorithm>
#include <atomic>
#include <cstddef>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <thread>
#include <vector>


#include "Retouch/ImagePicker/CustomImagePicker/CustomImagePickerNavigationController.h"
#include "Retouch/ImagePicker/CustomImagePicker/DocumentsManager.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosGridViewController.h"
#include "Retouch/ImagePicker/CustomImagePicker/PhotosPageViewController.h"
#include "bench/display_frames.h"
#include "bench/resident_memory.h"
#include "platform/BackgroundWork.h"
#include "platform/Clock.h"
#include "platform/ImageManager.h"
#include "platform/PlatformImage.h"
#include "platform/ui/Application.h"
#include "platform/ui/CollectionView.h"
#include "platform/ui/Window.h"
#include "tests/support/TestJpeg.h"

namespace fs = std::filesystem;

namespace {

constexpr double kWindowWidth = 1024, kWindowHeight = 768;
constexpr char kAlbumName[] = "Bench";

struct GalleryGridOptions {
  int photos = 300;
  int width = 4000, height = 3000;
  int documents = 1000;
  int scrollFrames = 240;
  bool png = false;
  bool interlaced = false;
};

// ---- Fixtures ----

std::vector<uint8_t> galleryGridExifWithThumbnail() {
  std::vector<uint8_t> rgba(160 * 120 * 4, 200);
  return testsupport::exifPayload(0, platform::PlatformImage::fromPixels(rgba.data(), 160, 120, 4)->encodeJPEG(85));
}

// A gradient tinted by the index, so that no two photos are alike.
bool writeGalleryGridPhoto(const std::string& path, int index, int width, int height, const std::vector<uint8_t>& exif) {
  return testsupport::writeSmoothJpegWithApp1(path, width, height, index * 37 % 256, 85, exif);
}

// A PNG of one colour a row, tinted by the index, written a row at a time (each pass of an
// interlaced one takes every row again): a large one never exists whole in memory, here or in the
// file (which deflate shrinks to almost nothing).
bool writeGalleryGridPng(const std::string& path, int index, int width, int height, bool interlaced) {
  std::FILE* file = std::fopen(path.c_str(), "wb");
  if (!file) return false;
  png_structp png = png_create_write_struct(PNG_LIBPNG_VER_STRING, nullptr, nullptr, nullptr);
  png_infop info = png_create_info_struct(png);
  if (setjmp(png_jmpbuf(png))) {
    png_destroy_write_struct(&png, &info);
    std::fclose(file);
    return false;
  }
  png_init_io(png, file);
  png_set_IHDR(png, info, width, height, 8, PNG_COLOR_TYPE_RGB, interlaced ? PNG_INTERLACE_ADAM7 : PNG_INTERLACE_NONE,
               PNG_COMPRESSION_TYPE_DEFAULT, PNG_FILTER_TYPE_DEFAULT);
  png_write_info(png, info);
  const int passes = png_set_interlace_handling(png);
  std::vector<uint8_t> row(size_t(width) * 3);
  for (int pass = 0; pass < passes; ++pass) {
    for (int y = 0; y < height; ++y) {
      for (size_t x = 0; x < row.size(); x += 3) {
        row[x] = uint8_t(y * 255 / std::max(1, height - 1));
        row[x + 1] = uint8_t(index * 37 % 256);
        row[x + 2] = 128;
      }
      png_write_row(png, row.data());
    }
  }
  png_write_end(png, nullptr);
  png_destroy_write_struct(&png, &info);
  return std::fclose(file) == 0;
}

// The pictures folder with the album, generated on four threads unless an earlier run left it.
std::string galleryGridPictures(const GalleryGridOptions& options) {
  const fs::path root = fs::temp_directory_path() / ("mendora-gallery-grid-" + std::to_string(options.photos) + "-" +
                                                    std::to_string(options.width) + "x" + std::to_string(options.height) +
                                                    (options.png ? "-png" : "") + (options.interlaced ? "-interlaced" : ""));
  const fs::path complete = root / "complete";
  if (fs::exists(complete)) return root.string();
  fs::remove_all(root);
  fs::create_directories(root / kAlbumName);
  const std::vector<uint8_t> exif = galleryGridExifWithThumbnail();
  std::atomic<int> next{0};
  std::atomic<bool> failed{false};
  std::vector<std::thread> writers;
  for (int t = 0; t < 4; ++t) {
    writers.emplace_back([&] {
      for (int i = next++; i < options.photos; i = next++) {
        char name[32];
        std::snprintf(name, sizeof name, options.png ? "IMG_%04d.png" : "IMG_%04d.jpg", i);
        const std::string path = (root / kAlbumName / name).string();
        const std::vector<uint8_t> none;
        if (options.png ? !writeGalleryGridPng(path, i, options.width, options.height, options.interlaced)
                        : !writeGalleryGridPhoto(path, i, options.width, options.height, i % 2 ? none : exif))
          failed = true;
      }
    });
  }
  for (std::thread& writer : writers) writer.join();
  if (failed) return "";
  std::ofstream(complete) << "done";
  return root.string();
}

// ---- The grid ----

// Forwards to the library's manager and notes when each request's first and final pictures came.
class GalleryGridTimedManager final : public platform::ImageManager {
 public:
  platform::ImageRequestID requestImageForAsset(const platform::PhotoAsset& asset, platform::ImageTargetSize targetSize,
                                                platform::ImageContentMode contentMode,
                                                const platform::ImageRequestOptions& options,
                                                ResultHandler resultHandler) override {
    auto arrival = std::make_shared<Arrival>();
    const platform::ImageRequestID id = platform::ImageManager::defaultManager().requestImageForAsset(
        asset, targetSize, contentMode, options, [arrival, resultHandler](const platform::ImageRequestResult& result) {
          if (!arrival->first) {
            arrival->first = bench::steadyNowMs();
            arrival->quickFirst = result.degraded;
          }
          if (!result.degraded) arrival->final = bench::steadyNowMs();
          resultHandler(result);
        });
    m_open[id] = arrival;
    ++m_made;
    return id;
  }
  void cancelImageRequest(platform::ImageRequestID id) override {
    m_open.erase(id);
    platform::ImageManager::defaultManager().cancelImageRequest(id);
  }

  // The latest first and final arrivals among the requests not cancelled; 0 while one is missing.
  double lastFirst() const { return latest(&Arrival::first); }
  double lastFinal() const { return latest(&Arrival::final); }
  // The latest first arrival among the requests whose first picture was a quick one (the camera's
  // thumbnail): a photo without one shows nothing before its final picture.
  double lastQuickFirst() const {
    double last = 0;
    for (const auto& [id, arrival] : m_open) {
      if (arrival->quickFirst) last = std::max(last, arrival->first);
    }
    return last;
  }
  size_t requests() const { return m_open.size(); }
  size_t made() const { return m_made; }

 private:
  struct Arrival {
    double first = 0;
    double final = 0;
    bool quickFirst = false;
  };
  double latest(double Arrival::*field) const {
    double last = 0;
    for (const auto& [id, arrival] : m_open) {
      if ((*arrival).*field == 0) return 0;
      last = std::max(last, (*arrival).*field);
    }
    return last;
  }

  std::map<platform::ImageRequestID, std::shared_ptr<Arrival>> m_open;
  size_t m_made = 0;
};

// The product's gallery, its grid made over the timing manager.
class GalleryGridNavigation final : public CustomImagePickerNavigationController {
 public:
  GalleryGridNavigation(platform::PhotoLibraryFetch library, std::unique_ptr<DocumentsManager> documents,
                        GalleryGridTimedManager& manager)
      : CustomImagePickerNavigationController(library, std::move(documents),
                                              std::make_unique<LibraryContentEditingInputRequester>(library)),
        m_manager(manager) {}
  std::unique_ptr<ui::ViewController> createElementsPreview(int mode) override {
    if (mode == kPagesMode)
      return preparePreview(std::make_unique<PhotosPageViewController>(selectedPhotosCollection(), m_manager), mode);
    return preparePreview(std::make_unique<PhotosGridViewController>(selectedPhotosCollection(), m_manager), mode);
  }
  // The preview mode of full-size pages.
  static constexpr int kPagesMode = 2;

 private:
  GalleryGridTimedManager& m_manager;
};

struct GalleryGridFigures {
  double firstPicturesMs = 0, quickFirstPicturesMs = 0, finalPicturesMs = 0;
  size_t visibleCells = 0;
  double frameMedianMs = 0, frameP99Ms = 0;
  double peakResidentMiB = 0;
  // The pages: the slowest page's time to its final picture, the first page shown again, the peak.
  double slowestPageMs = 0, pageAgainMs = 0, pagesPeakResidentMiB = 0;
  bool ok = false;
};

// Shows the photo's page and waits until every picture asked for since is final; the time that
// took, 0 when the page asked for nothing new, negative after two minutes.
double showPage(ui::Application& application, PhotosViewController& pages, GalleryGridTimedManager& manager,
                uint64_t index) {
  const size_t madeBefore = manager.made();
  const double start = bench::steadyNowMs();
  ui::CollectionView& view = *pages.collectionView();
  view.setContentOffset({double(index) * view.bounds().size.width, 0});
  while (bench::steadyNowMs() < start + 120000) {
    bench::timedDisplayFrame(application);
    if (manager.made() == madeBefore) return 0;
    if (manager.lastFinal() >= start) return manager.lastFinal() - start;
  }
  return -1;
}

// The album's first photos as pages: each in turn, then the first again.
bool measurePages(ui::Application& application, GalleryGridNavigation& gallery, GalleryGridTimedManager& manager,
                  size_t photos, GalleryGridFigures& figures) {
  resident_memory::resetPeak();
  gallery.changePreviewMode(GalleryGridNavigation::kPagesMode);
  auto* pages = dynamic_cast<PhotosPageViewController*>(gallery.topViewController());
  if (!pages) return false;
  for (size_t i = 0; i < photos; ++i) {
    const double ms = showPage(application, *pages, manager, i);
    if (ms < 0) return false;
    figures.slowestPageMs = std::max(figures.slowestPageMs, ms);
  }
  figures.pagesPeakResidentMiB = resident_memory::statusMiB("VmHWM");
  // Far enough away that the first page's view went; then back to it.
  figures.pageAgainMs = showPage(application, *pages, manager, 0);
  return figures.pageAgainMs >= 0;
}

GalleryGridFigures measureGrid(ui::Application& application, const std::string& pictures, const std::string& scratch,
                               int scrollFrames) {
  GalleryGridFigures figures;
  ui::Window& window = *application.window();
  GalleryGridTimedManager manager;
  fs::create_directories(scratch + "/Documents");
  // The library's own folder must exist for the library to count as authorised.
  fs::create_directories(pictures + "/Mendora");
  auto owned = std::make_unique<GalleryGridNavigation>(
      platform::PhotoLibraryFetch(pictures + "/Mendora", pictures),
      std::make_unique<DocumentsManager>(scratch + "/Documents", scratch + "/Thumbnails"), manager);
  GalleryGridNavigation& gallery = *owned;
  ui::ViewController* page = window.setRootViewController(std::make_unique<ui::ViewController>());
  page->presentViewController(std::move(owned), false);
  for (int i = 0; i < 10; ++i) bench::timedDisplayFrame(application);

  std::shared_ptr<PhotosCollection> album;
  for (uint64_t i = 0; i < gallery.itemsInSection(5); ++i) {
    if (gallery.collectionAtIndex(i, 5)->title() == kAlbumName) album = gallery.collectionAtIndex(i, 5);
  }
  if (!album) {
    std::fprintf(stderr, "No album \"%s\" in %s\n", kAlbumName, pictures.c_str());
    return figures;
  }

  resident_memory::resetPeak();
  const double opened = bench::steadyNowMs();
  gallery.setSelectedCollection(album);
  gallery.showSelectedCollection();
  const double deadline = opened + 120000;
  while (bench::steadyNowMs() < deadline && (manager.requests() == 0 || manager.lastFinal() == 0))
    bench::timedDisplayFrame(application);
  if (manager.lastFinal() == 0) {
    std::fprintf(stderr, "%zu thumbnails asked for, not all final after two minutes\n", manager.requests());
    return figures;
  }
  figures.firstPicturesMs = manager.lastFirst() - opened;
  figures.finalPicturesMs = manager.lastFinal() - opened;
  figures.quickFirstPicturesMs = manager.lastQuickFirst() > 0 ? manager.lastQuickFirst() - opened : 0;
  figures.visibleCells = manager.requests();

  // Up from the album's last row (where a long album opens) to its top, new rows loading on the way.
  auto* grid = dynamic_cast<PhotosViewController*>(gallery.topViewController());
  if (!grid || !grid->collectionView()) return figures;
  ui::CollectionView& view = *grid->collectionView();
  const double top = view.contentOffset().y;
  std::vector<double> frames;
  for (int frame = 1; frame <= scrollFrames; ++frame) {
    view.setContentOffset({0, top * (1 - double(frame) / scrollFrames)});
    frames.push_back(bench::timedDisplayFrame(application));
  }
  figures.frameMedianMs = bench::percentile(frames, 0.5);
  figures.frameP99Ms = bench::percentile(frames, 0.99);
  figures.peakResidentMiB = resident_memory::statusMiB("VmHWM");
  // A long album's first pages stand for the rest.
  figures.ok = measurePages(application, gallery, manager, std::min<size_t>(album->photosQuantity(), 8), figures);
  page->dismissViewController(false);
  bench::timedDisplayFrame(application);
  return figures;
}

// ---- The Documents folder ----

struct GalleryGridScan {
  double coldMs = 0, warmMs = 0;
  size_t items = 0;
};

GalleryGridScan measureDocumentsScan(const std::string& scratch, int count) {
  const std::string documents = scratch + "/ScanDocuments", thumbnails = scratch + "/ScanThumbnails";
  fs::create_directories(documents);
  std::vector<uint8_t> rgba(64 * 48 * 4, 90);
  const std::vector<uint8_t> jpeg = platform::PlatformImage::fromPixels(rgba.data(), 64, 48, 4)->encodeJPEG(80);
  for (int i = 0; i < count; ++i) {
    std::ofstream(documents + "/photo" + std::to_string(i) + (i % 4 == 3 ? ".PNG" : ".jpg"), std::ios::binary)
        .write(reinterpret_cast<const char*>(jpeg.data()), std::streamsize(jpeg.size()));
  }
  GalleryGridScan scan;
  // Cold: no thumbnails folder and no index yet; the scan writes the index.
  fs::remove_all(thumbnails);
  double start = bench::steadyNowMs();
  scan.items = DocumentsManager(documents, thumbnails).items().size();
  scan.coldMs = bench::steadyNowMs() - start;
  // Warm: the index of the first scan is read and every entry checked against it.
  start = bench::steadyNowMs();
  DocumentsManager warm(documents, thumbnails);
  scan.warmMs = bench::steadyNowMs() - start;
  return scan;
}

bool parseGalleryGridOptions(int argc, char** argv, GalleryGridOptions& options) {
  for (int i = 1; i < argc; ++i) {
    const std::string name = argv[i];
    if (name == "--png" || name == "--interlaced-png") {
      options.png = true;
      options.interlaced = name == "--interlaced-png";
      continue;
    }
    if (i + 1 >= argc) return false;
    const char* value = argv[++i];
    if (name == "--photos") {
      options.photos = std::max(1, std::atoi(value));
    } else if (name == "--size") {
      if (std::sscanf(value, "%dx%d", &options.width, &options.height) != 2 || options.width < 1 || options.height < 1)
        return false;
    } else if (name == "--documents") {
      options.documents = std::max(1, std::atoi(value));
    } else if (name == "--scroll-frames") {
      options.scrollFrames = std::max(1, std::atoi(value));
    } else {
      return false;
    }
  }
  return true;
}

}  // namespace

int main(int argc, char** argv) {
  GalleryGridOptions options;
  if (!parseGalleryGridOptions(argc, argv, options)) {
    std::fprintf(stderr, "usage: %s [--photos N] [--size WxH] [--png | --interlaced-png] [--documents N] [--scroll-frames N]\n",
                 argv[0]);
    return 2;
  }
  setenv("SDL_VIDEODRIVER", "offscreen", 0);
  setenv("MENDORA_DEVICE_PROFILE", "tablet 1024x768@1", 0);
  // The caches and settings the gallery writes go to a folder of the run's own.
  char scratchPattern[] = "/tmp/mendora-gallery-grid-run-XXXXXX";
  if (!mkdtemp(scratchPattern)) return 1;
  const std::string scratch = scratchPattern;
  for (const char* name : {"XDG_CONFIG_HOME", "XDG_STATE_HOME", "XDG_DATA_HOME", "XDG_CACHE_HOME"})
    setenv(name, (scratch + "/" + name).c_str(), 1);

  const std::string pictures = galleryGridPictures(options);
  if (pictures.empty()) {
    std::fprintf(stderr, "ERROR OCCURRED: the photos could not be written\n");
    return 1;
  }
  platform::SystemClock clock;
  ui::ApplicationDelegate delegate;
  std::unique_ptr<ui::Application> application = ui::Application::create(delegate, clock);
  if (!application) return 1;
  if (!application->setWindow(ui::Window::create("gallery grid", {kWindowWidth, kWindowHeight}))) return 1;

  const GalleryGridFigures grid = measureGrid(*application, pictures, scratch, options.scrollFrames);
  const GalleryGridScan scan = measureDocumentsScan(scratch, options.documents);
  // Decodes the gallery cancelled may still be writing their pictures into the run's caches.
  platform::ConcurrentQueue::global().waitUntilIdle();
  fs::remove_all(scratch);
  if (!grid.ok || scan.items != size_t(options.documents)) {
    std::fprintf(stderr, "ERROR OCCURRED: the grid showed no final pictures or the scan missed files\n");
    return 1;
  }
  std::printf(
      "{\"photos\": %d, \"size\": \"%dx%d\", \"format\": \"%s\", \"visible_cells\": %zu, \"first_pictures_ms\": %.1f, "
      "\"exif_thumbnails_ms\": %.1f, \"final_pictures_ms\": %.1f, \"scroll_frame_median_ms\": %.2f, \"scroll_frame_p99_ms\": %.2f, "
      "\"peak_resident_mib\": %.1f, \"slowest_page_ms\": %.1f, \"page_again_ms\": %.1f, \"pages_peak_resident_mib\": %.1f, "
      "\"documents\": %d, \"scan_cold_ms\": %.2f, \"scan_warm_ms\": %.2f}\n",
      options.photos, options.width, options.height, options.interlaced ? "interlaced png" : options.png ? "png" : "jpeg", grid.visibleCells, grid.firstPicturesMs, grid.quickFirstPicturesMs, grid.finalPicturesMs,
      grid.frameMedianMs, grid.frameP99Ms, grid.peakResidentMiB, grid.slowestPageMs, grid.pageAgainMs,
      grid.pagesPeakResidentMiB, options.documents, scan.coldMs, scan.warmMs);
  return 0;
}
