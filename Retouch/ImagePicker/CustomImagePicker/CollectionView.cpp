// Building an album tile and turning a tap on it into the album opening.
#include "Retouch/ImagePicker/CustomImagePicker/CollectionView.h"

#include "Retouch/ImagePicker/CustomImagePicker/VisualSettings.h"
#include "platform/RunLoop.h"
#include "platform/ui/GestureRecognizer.h"
#include "platform/ui/Label.h"

namespace {

// Every margin and both sides are flexible, so a label follows the tile whenever it resizes.
constexpr unsigned KCollectionViewStretch = ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleWidth |
                                            ui::kAutoresizingFlexibleRightMargin | ui::kAutoresizingFlexibleTopMargin |
                                            ui::kAutoresizingFlexibleHeight | ui::kAutoresizingFlexibleBottomMargin;

// The label is a half-transparent black strip with centred white text. Without a font it keeps the
// label's default font.
std::unique_ptr<ui::Label> collectionViewLabel(const ui::Rect& frame, const std::string& text,
                                               const std::optional<ui::Font>& font) {
  auto label = std::make_unique<ui::Label>(frame);
  label->setText(text);
  if (font) label->setFont(*font);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color{0, 0, 0, 0.5});
  label->setTextColor(ui::Color::white());
  label->setAutoresizingMask(KCollectionViewStretch);
  return label;
}

}  // namespace

CollectionView::CollectionView(const ui::Rect& frame) : CustomImagePickerView(frame) {
  // A tap anywhere on the tile starts the opening sequence in collectionSelected.
  addGestureRecognizer(std::make_unique<ui::TapGestureRecognizer>([this](ui::GestureRecognizer&) { collectionSelected(); }));
  setBackgroundColor(ui::Color{1, 1, 1, 0.05});
  setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
}

// Delayed calls are keyed by this tile. Cancelling them here stops any pending flip or show from
// running on a destroyed tile.
CollectionView::~CollectionView() { platform::RunLoop::main().cancelPreviousPerformRequests(this); }

void CollectionView::createSubviews() {
  // Without an album no picture, labels or spinner are made, so a tile must have its album set
  // before this is called.
  if (!m_photosCollection) return;
  const double w = bounds().size.width, h = bounds().size.height;
  auto imageView = std::make_unique<ui::ImageView>(ui::Rect{{0, 0}, {w, h}});
  imageView->setClipsToBounds(true);
  imageView->setContentMode(ui::ContentMode::ScaleAspectFill);
  ui::ImageView* picture = setImageView(std::move(imageView));

  const std::optional<ui::Font> font =
      ui::Font::fontWithName(VisualSettings::collectionViewFontName(), VisualSettings::collectionViewFontSize());
  // The title strip is one line of the font tall and sits along the tile's bottom edge.
  const double lineHeight = VisualSettings::getTextBoundsUsingFont(font).height;
  picture->addSubview(collectionViewLabel({{0, h - lineHeight}, {w, lineHeight}}, m_photosCollection->title(), font));

  const std::string count = std::to_string(m_photosCollection->photosQuantity());
  const ui::Size countSize = VisualSettings::getTextBoundsUsingFont(font, count);
  // The count hugs the top-right corner: its text width plus the padding. For example, text 20
  // wide on a 100-wide tile gives x = 76 and width 24.
  picture->addSubview(collectionViewLabel(
      {{w - (countSize.width + KCountPadding), 0}, {countSize.width + KCountPadding, countSize.height + KCountPadding}},
      count, font));

  // The spinner covers the whole tile.
  setActivityIndicatorView(std::make_unique<ui::ActivityIndicatorView>(ui::ActivityIndicatorStyle::White, ui::Rect{{0, 0}, {w, h}}));
}

void CollectionView::collectionSelected() {
  // The delegate is told of the choice at once. The flip is scheduled whether or not a delegate is
  // set.
  if (m_delegate) m_delegate->setSelectedCollection(m_photosCollection);
  platform::RunLoop::main().performAfterDelay({this, "rotateSelectedCollection", {}}, KFlipDelay,
                                              [this] { rotateSelectedCollection(); });
}

void CollectionView::rotateSelectedCollection() {
  // The animation block is empty: the transition alone flips the tile.
  ui::View::transition(*this, KFlipDuration, KFlipOptions, [] {});
  platform::RunLoop::main().performAfterDelay({this, "showSelectedCollection", {}}, KShowDelay,
                                              [this] { showSelectedCollection(); });
}

void CollectionView::showSelectedCollection() {
  // Through the main queue, as a tap's own work has finished by then.
  platform::RunLoop::main().performAfterDelay({this, "showSelectedCollectionNow", {}}, 0, [this] {
    if (m_delegate) m_delegate->showSelectedCollection();
  });
}
