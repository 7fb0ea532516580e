// The "About the App" page: its views, built once, and their column fitted to the view's height.
#include "Retouch/Help/AboutTheAppVC.h"

#include "Retouch/Help/AboutTheAppColumn.h"
#include "Retouch/Help/AboutTheAppLinks.h"
#include "Retouch/Help/HelpLanguageStyle.h"
#include "Retouch/Help/HelpNavigationButtons.h"
#include "platform/Bundle.h"
#include "platform/ui/Application.h"
#include "platform/ui/Image.h"

#include <algorithm>
#include <array>
#include <string>

namespace {

// Image name stems of the social buttons, in tag order. The index becomes the button's tag, and
// "_normal.png" and "_active.png" are appended to each stem.
constexpr const char* kAboutTheAppSocialNames[] = {"about_fb", "about_tw", "about_instagram"};
constexpr int kAboutTheAppSocialCount = 3;
// The height bound passed to sizeThatFits, large enough that a wrapping label's fitted height
// comes from its text and width alone.
constexpr float kAboutTheAppFitLimit = 100000;

// Hands the view to the parent and returns a raw pointer to it. The parent owns the view from then
// on, so the pointer is usable only while the view stays in the hierarchy.
template <typename T>
T* aboutTheAppAdd(ui::View& parent, std::unique_ptr<T> view) {
  T* added = view.get();
  parent.addSubview(std::move(view));
  return added;
}

std::unique_ptr<ui::Label> aboutTheAppLabel(const std::string& text, const ui::Font& font, const ui::Color& color) {
  auto label = std::make_unique<ui::Label>();
  label->setText(text);
  label->setFont(font);
  label->setTextColor(color);
  label->setTextAlignment(ui::TextAlignment::Center);
  label->setBackgroundColor(ui::Color::clear());
  return label;
}

std::unique_ptr<ui::Label> aboutTheAppWrappingLabel(const std::string& text, const ui::Font& font,
                                                    const ui::Color& color) {
  auto label = aboutTheAppLabel(text, font, color);
  // Zero lines with word wrap lets the label take as many lines as its fitted height needs.
  label->setNumberOfLines(0);
  label->setLineBreakMode(ui::LineBreakMode::WordWrap);
  return label;
}

// The height the view takes when fitted to the width.
float aboutTheAppFittedHeight(const ui::View& view, float width) {
  return static_cast<float>(view.sizeThatFits({width, kAboutTheAppFitLimit}).height);
}

}  // namespace

std::string AboutTheAppVC::closingLine() {
  const std::string version =
      platform::Bundle::mainBundle().objectForInfoDictionaryKey("CFBundleShortVersionString").stringValue();
  std::string versionLine = helpLocalized("Version %@");
  // Only the first "%@" takes the version; a translation without it keeps its text and leaves the
  // version out.
  if (const size_t at = versionLine.find("%@"); at != std::string::npos) versionLine.replace(at, 2, version);
  return versionLine + " " + kCopyrightNotice + " " + helpLocalized("All rights reserved.");
}

void AboutTheAppVC::viewDidLoad() {
  CustomViewController::viewDidLoad();
  addBackAndDoneBtn(*this, "Info", [this] { DismissController(); });
  view().setBackgroundColor(ui::Color::white());
}

void AboutTheAppVC::viewWillLayoutSubviews() {
  CustomViewController::viewWillLayoutSubviews();
  // A null scroll view marks a page not yet built. The first layout pass builds it at the view's
  // real size, and later passes build nothing, since size changes go through fitToSize.
  if (_scrollView == nullptr) setData();
}

void AboutTheAppVC::viewWillTransitionToSize(const ui::Size& size, ui::TransitionCoordinator& coordinator) {
  CustomViewController::viewWillTransitionToSize(size, coordinator);
  // The size heard is the window's; in a tablet's form sheet the page is smaller. Alongside the
  // transition the view has its new size already: the page fits that.
  coordinator.animateAlongsideTransition([this](const ui::TransitionCoordinator&) { fitToSize(view().bounds().size); });
}

void AboutTheAppVC::setData() {
  const ui::Size size = view().bounds().size;
  const HelpLanguageStyle style = HelpLanguageStyle::current();
  const ui::Color titleColor = ui::Color::rgb(42, 47, 71);

  // The scroll view fills the view and resizes with it. Its content size is set again by layOut to
  // the column's height.
  _scrollView = aboutTheAppAdd(view(), std::make_unique<ui::ScrollView>(ui::Rect{0, 0, size.width, size.height}));
  _scrollView->setContentSize(size);
  _scrollView->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);

  _appIconImgView = aboutTheAppAdd(*_scrollView, std::make_unique<ui::ImageView>(ui::Image::imageNamed("about_app_icon")));
  _appIconImgView->setBackgroundColor(ui::Color::rgb(34, 39, 53));
  _appIconImgView->setClipsToBounds(true);

  _appDescriptionLbl = aboutTheAppAdd(
      *_scrollView, aboutTheAppWrappingLabel(helpLocalized(kDescriptionKey), helpFont("Roboto-Light", 15),
                                             ui::Color::rgb(65, 70, 81)));
  _moreAtLbl = aboutTheAppAdd(*_scrollView, aboutTheAppLabel(style.casedTitle("More at"), style.font(14), titleColor));

  auto button = std::make_unique<ui::Button>();
  const std::string host = AboutTheAppLinks::makerSiteHost();
  // Cyrillic interface languages show the host name in upper case; others show it as the addresses
  // table gives it.
  button->setTitle(style.look.cyrillic ? utf8ChangeCase(host, true) : host, ui::kControlStateNormal);
  button->titleLabel().setFont(style.font(17));
  button->setTitleColor(ui::Color::rgb(0, 199, 140), ui::kControlStateNormal);
  button->setTitleColor(ui::Color::rgb(42, 47, 61), ui::kControlStateHighlighted);
  button->addTarget(this, [this](ui::Control&) { onBruncorBtnPressed(); }, ui::kControlEventTouchUpInside);
  _bruncorBtn = aboutTheAppAdd(*_scrollView, std::move(button));

  _likeUsOnLbl =
      aboutTheAppAdd(*_scrollView, aboutTheAppLabel(style.casedTitle("Like us on"), style.font(14), titleColor));
  // The row's container and buttons are only created here. layOut gives them their frames through
  // layOutSocialRow.
  buildSocialRow();
  _copyrightLbl = aboutTheAppAdd(*_scrollView, aboutTheAppWrappingLabel(closingLine(),
                                                                        helpFont("Roboto-Regular", 10),
                                                                        ui::Color::rgb(162, 161, 161)));
  // Every view added above gets its frame from this one call; fitToSize repeats the call for later
  // sizes.
  layOut(static_cast<float>(size.width), static_cast<float>(size.height));
}

void AboutTheAppVC::buildSocialRow() {
  _socialBtnsContainerView = aboutTheAppAdd(*_scrollView, std::make_unique<ui::View>());
  _socialBtnsContainerView->setBackgroundColor(ui::Color::clear());
  constexpr unsigned kMasks[kAboutTheAppSocialCount] = {
      ui::kAutoresizingFlexibleLeftMargin,
      ui::kAutoresizingFlexibleLeftMargin | ui::kAutoresizingFlexibleRightMargin,
      ui::kAutoresizingFlexibleRightMargin};
  for (int tag = 0; tag < kAboutTheAppSocialCount; ++tag) {
    const std::string name = kAboutTheAppSocialNames[tag];
    auto button = std::make_unique<ui::Button>();
    // Normal and highlighted images share a stem. The tag set next is the value onSocialBtnPressed
    // receives.
    button->setImage(ui::Image::imageNamed(name + "_normal.png"), ui::kControlStateNormal);
    button->setImage(ui::Image::imageNamed(name + "_active.png"), ui::kControlStateHighlighted);
    button->setTag(tag);
    button->setAutoresizingMask(kMasks[tag]);
    button->addTarget(this, [this](ui::Control& sender) { onSocialBtnPressed(sender.tag()); },
                      ui::kControlEventTouchUpInside);
    _socialBtnsContainerView->addSubview(std::move(button));
    if (tag + 1 < kAboutTheAppSocialCount) {
      auto separator = std::make_unique<ui::View>();
      separator->setBackgroundColor(ui::Color::rgb(222, 222, 222));
      _socialBtnsContainerView->addSubview(std::move(separator));
    }
  }
}

void AboutTheAppVC::fitToSize(const ui::Size& size) {
  // A transition can arrive before the first layout pass has built the page, and then there is
  // nothing to move.
  if (_scrollView == nullptr) return;
  layOut(static_cast<float>(size.width), static_cast<float>(size.height));
}

void AboutTheAppVC::layOut(float w, float h) {
  // Each element first takes its width and fitted height; the column then gives the tops.
  const ui::Size iconSize = _appIconImgView->image() ? _appIconImgView->image()->size() : ui::Size{};
  const float iconWidth = static_cast<float>(iconSize.width);
  const float iconHeight = static_cast<float>(iconSize.height);
  // A corner radius of half the icon's height makes a square icon a circle, and the image view
  // clips to it.
  _appIconImgView->layer().setCornerRadius(iconHeight / 2);

  // The description keeps a sixth of the width free on each side: at w = 360 it starts at 60 and
  // is 240 wide.
  const float descriptionX = w / 6;
  const float descriptionWidth = w - 2 * descriptionX;
  const float descriptionHeight = aboutTheAppFittedHeight(*_appDescriptionLbl, descriptionWidth);
  const float moreAtHeight = aboutTheAppFittedHeight(*_moreAtLbl, w);
  _bruncorBtn->setFrame({0, 0, w - 20, 100});
  _bruncorBtn->sizeToFit();
  const ui::Size buttonSize = _bruncorBtn->frame().size;
  const float likeUsOnHeight = aboutTheAppFittedHeight(*_likeUsOnLbl, w);
  // The row's height comes from the button image, so the row is laid out before the column needs
  // that height.
  layOutSocialRow(w, h);
  const float rowHeight = static_cast<float>(_socialBtnsContainerView->frame().size.height);
  const float closingHeight = aboutTheAppFittedHeight(*_copyrightLbl, w);

  // Heights go in Element order. place returns each element's top and the content height, which
  // becomes the scroll view's content size, so a column taller than the view scrolls.
  const AboutTheAppColumn column = AboutTheAppColumn::place(
      {iconHeight, descriptionHeight, moreAtHeight, static_cast<float>(buttonSize.height), likeUsOnHeight, rowHeight,
       closingHeight},
      h);
  using Element = AboutTheAppColumn::Element;
  _appIconImgView->setFrame({(w - iconWidth) / 2, column.tops[Element::Icon], iconWidth, iconHeight});
  _appDescriptionLbl->setFrame({descriptionX, column.tops[Element::Description], descriptionWidth, descriptionHeight});
  _moreAtLbl->setFrame({0, column.tops[Element::MoreAt], w, moreAtHeight});
  _bruncorBtn->setFrame({(w - static_cast<float>(buttonSize.width)) / 2, column.tops[Element::MakerButton],
                         buttonSize.width, buttonSize.height});
  _likeUsOnLbl->setFrame({0, column.tops[Element::LikeUsOn], w, likeUsOnHeight});
  // Only the row's top changes here; its x, width and height stay as layOutSocialRow set them.
  ui::Rect row = _socialBtnsContainerView->frame();
  row.origin.y = column.tops[Element::SocialRow];
  _socialBtnsContainerView->setFrame(row);
  _copyrightLbl->setFrame({0, column.tops[Element::Closing], w, closingHeight});
  _scrollView->setContentSize({w, column.contentHeight});
}

void AboutTheAppVC::layOutSocialRow(float w, float h) {
  // The row is as wide as the shorter screen side, so the buttons keep their spacing in landscape.
  const ui::ImagePtr image = ui::Image::imageNamed("about_fb_normal");
  const ui::Size buttonSize = image ? image->size() : ui::Size{};
  const float side = std::min(w, h);
  const float buttonWidth = static_cast<float>(buttonSize.width);
  const float buttonHeight = static_cast<float>(buttonSize.height);
  // Each button gets a gap on both sides, so three buttons and six gaps fill the side. With side
  // 320 and 60-wide buttons, gap = (320 − 180) / 6 ≈ 23.3, and the buttons start at 23.3, 130 and
  // 236.7.
  const float gap = (side - kAboutTheAppSocialCount * buttonWidth) / (2 * kAboutTheAppSocialCount);
  _socialBtnsContainerView->setFrame(
      {(w - side) / 2, _socialBtnsContainerView->frame().minY(), side, buttonHeight});
  int button = 0;
  int separator = 0;
  for (const auto& subview : _socialBtnsContainerView->subviews()) {
    // Children are told apart by type. Each button is placed by its index among the buttons, and
    // any other subview counts as a separator.
    if (dynamic_cast<ui::Button*>(subview.get()) != nullptr) {
      subview->setFrame({gap + button * (buttonWidth + 2 * gap), 0, buttonWidth, buttonHeight});
      ++button;
    } else {
      // Each separator's left edge stands in the middle of the gap between two buttons.
      ++separator;
      // The separator is three fifths of the button height and centred: with 60-high buttons it is
      // 36 high at y = 12. Its x, side × n / 3, gives 106.7 and 213.3 for side 320, the middle of
      // each gap above.
      const float separatorHeight = buttonHeight * 3 / 5;
      subview->setFrame({side * separator / kAboutTheAppSocialCount, (buttonHeight - separatorHeight) / 2,
                         kSeparatorWidth, separatorHeight});
    }
  }
}

void AboutTheAppVC::DismissController() { dismissHelpPresentation(*this); }

void AboutTheAppVC::onBruncorBtnPressed() { ui::Application::openURL(AboutTheAppLinks::makerSite()); }

void AboutTheAppVC::onSocialBtnPressed(int tag) {
  // Tags other than 0, 1 and 2 give no address and open nothing.
  if (const std::optional<std::string> address = AboutTheAppLinks::socialAddress(tag)) ui::Application::openURL(*address);
}
