// The Tumblr panel's composing sheet: the caption and blog rows, the blog chooser, posting and
// cancelling.
#include "iOSUtils/SocialNetworks/TumblrView.h"

#include "algotest/algotest/algotest_log.h"
#include "iOSUtils/SocialNetworks/SocialAlert.h"
#include "iOSUtils/SocialNetworks/TumblrViewBlogs.h"
#include "iOSUtils/SysInfo/SysInfo.h"
#include "platform/NotificationCenter.h"
#include "platform/SecretMasking.h"
#include "platform/ui/ImageView.h"
#include "platform/ui/NavigationController.h"
#include "platform/ui/TableViewCell.h"
#include "platform/ui/TextView.h"

namespace {

// Row indices in the sheet's single table: the caption row comes first and the blog row second.
constexpr int KTumblrCaptionRow = 0;
constexpr int KTumblrBlogRow = 1;
constexpr double KTumblrCaptionRowHeight = 115;
constexpr double KTumblrBlogRowHeight = 44;
constexpr char KTumblrCancelledText[] = "The upload was cancelled.";
const ui::Color KTumblrDarkGrey = ui::Color::rgb(64, 64, 64);

}  // namespace

// The first blog in the service's order becomes the main blog and the default target of the post.
// If a name appears twice, the map keeps the later URL, and that is the URL taken here.
void TumblrView::infoTicketDidFinish(const std::string& body) {
  std::optional<TumblrBlogList> blogs = tumblrBlogListFromUserInfo(body);
  // front() below cannot fail, because the parser refuses an empty blog list.
  if (!blogs) return;  // logged; the sheet stays without a table
  for (size_t i = 0; i < blogs->names.size(); ++i) m_userBlogsDictionary[blogs->names[i]] = blogs->urls[i];
  m_userMainBlogUrl = m_userBlogsDictionary[blogs->names.front()];
  tumblrSetBlogUrl(*m_userMainBlogUrl);
  tumblrSetAllUsersBlogsName(std::move(blogs->names), std::move(blogs->urls));
}

// The table fills the message box background and resizes with it. Post is enabled here only, once
// the blogs are known.
void TumblrView::tumblrSetAllUsersBlogsName(std::vector<std::string> names, std::vector<std::string> urls) {
  m_blogNamesArray = std::move(names);
  m_blogURLsArray = std::move(urls);
  const ui::Size size = m_messageBoxBgView->bounds().size;
  auto table = std::make_unique<ui::TableView>(ui::Rect{0, 0, size.width, size.height});
  table->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  // Below the sheet's translucent bar.
  table->setContentInset({44, 0, 0, 0});
  table->setContentOffset({0, -44});
  table->setSeparatorColor(ui::Color::rgb(200, 199, 204));
  table->setBackgroundColor(ui::Color::clear());
  m_contentTableView = static_cast<ui::TableView*>(m_messageBoxBgView->addSubview(std::move(table)));
  m_contentTableView->setTableDelegate(this);
  m_contentTableView->setDataSource(this);
  m_isContentTableVisible = true;
  setPostEnabled(true);
}

// There are always two rows, the caption and the blog, and the section number is ignored.
int TumblrView::numberOfRows(ui::TableView&, int /*section*/) { return 2; }

double TumblrView::heightForRow(ui::TableView&, const ui::IndexPath& indexPath) {
  return indexPath.row == KTumblrCaptionRow ? KTumblrCaptionRowHeight : KTumblrBlogRowHeight;
}

std::string TumblrView::blogRowText() const { return "blog: " + m_blogName.value_or(""); }

std::unique_ptr<ui::TableViewCell> TumblrView::cellForRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  // The identifier is built from the row and section, so a reused cell is always of the right
  // kind. For example, the blog row in section 0 is "row1section0".
  const std::string identifier = "row" + std::to_string(indexPath.row) + "section" + std::to_string(indexPath.section);
  if (auto cell = table.dequeueReusableCell(identifier)) {
    // A reused blog cell takes the current name, so the reloadData in tumblrSetBlog shows the blog
    // just chosen.
    if (indexPath.row == KTumblrBlogRow) cell->textLabel().setText(blogRowText());
    return cell;
  }
  if (indexPath.row == KTumblrCaptionRow) return makeCaptionCell(identifier);
  auto cell = std::make_unique<ui::TableViewCell>(identifier);
  cell->setAccessoryType(ui::TableViewCellAccessory::DisclosureIndicator);
  cell->textLabel().setTextColor(KTumblrDarkGrey);
  cell->textLabel().setFont(ui::Font::systemFont(14));
  cell->setBackgroundColor(ui::Color::rgb(219, 222, 226, 0.9));
  // Only a newly built blog cell resets the choice to the first blog; after that, m_blogName
  // changes only through tumblrSetBlog.
  if (!m_blogNamesArray.empty()) m_blogName = m_blogNamesArray.front();
  cell->textLabel().setText(blogRowText());
  return cell;
}

std::unique_ptr<ui::TableViewCell> TumblrView::makeCaptionCell(const std::string& identifier) {
  auto cell = std::make_unique<ui::TableViewCell>(identifier);
  cell->setSelectionStyle(ui::TableViewCellSelectionStyle::None);
  cell->setBackgroundColor(ui::Color::rgb(223, 225, 229, 0.9));
  // Every text view's changes run the placeholder rules, as the caption's own do.
  platform::NotificationCenter& center = platform::NotificationCenter::defaultCenter();
  // Removing this panel's observers first keeps a single pair registered when the caption cell is
  // built again. The observers have no sender filter, so any text view's notifications reach them.
  center.removeObserver(this);
  center.addObserver(this, ui::kTextViewTextDidChangeNotification,
                     [this](const platform::Notification& note) { textViewBeginAdditing(note); });
  center.addObserver(this, ui::kTextViewTextDidEndEditingNotification,
                     [this](const platform::Notification& note) { textViewEndEditing(note); });

  const double w = m_postView->bounds().size.width;
  const bool pad = SysInfo::sharedInfo().deviceProfile().isPad();
  // The placeholder and the editor share this frame, and the clear editor lets the grey
  // placeholder show through. On a phone 320 wide, the width is 218, which leaves room for the
  // 90-point thumbnail frame at w - 90.
  const ui::Rect editorFrame{10, 5, pad ? w - 335 : w - 102, pad ? 35.0 : 40.0};
  auto placeholder = std::make_unique<ui::TextView>(editorFrame);
  placeholder->setFont(ui::Font::systemFont(16));
  placeholder->setText(localizedSocialText("Type your text here"));
  placeholder->setTextColor(ui::Color::rgb(170, 170, 170));
  placeholder->setEditable(false);
  placeholder->setUserInteractionEnabled(false);
  placeholder->setBackgroundColor(ui::Color::clear());
  m_placeholderMessageTxtView = static_cast<ui::TextView*>(cell->contentView().addSubview(std::move(placeholder)));

  auto editor = std::make_unique<ui::TextView>(editorFrame);
  editor->setFont(ui::Font::systemFont(16));
  editor->setTextColor(KTumblrDarkGrey);
  editor->setAutoresizingMask(ui::kAutoresizingFlexibleWidth | ui::kAutoresizingFlexibleHeight);
  editor->setBackgroundColor(ui::Color::clear());
  m_messageTxtView = static_cast<ui::TextView*>(cell->contentView().addSubview(std::move(editor)));
  // The caption takes the keyboard as soon as its cell is made.
  m_messageTxtView->becomeFirstResponder();

  // The thumbnail frame is 90 by 90 at the right edge. The 80 by 80 image sits inset by 5 and
  // fills it, cropped to keep its aspect ratio.
  auto frame = std::make_unique<ui::View>(ui::Rect{w - 90, 10, 90, 90});
  frame->setBackgroundColor(ui::Color::white().withAlpha(0.4));
  frame->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  frame->layer().setShadowColor(ui::Color::black());
  frame->layer().setShadowOffset({2, 1});
  frame->layer().setShadowRadius(5);
  frame->layer().setShadowOpacity(0.5);
  auto thumbnail = std::make_unique<ui::ImageView>(ui::Rect{5, 5, 80, 80});
  thumbnail->setImage(m_imageForTumblr);
  thumbnail->setContentMode(ui::ContentMode::ScaleAspectFill);
  thumbnail->layer().setCornerRadius(2);
  thumbnail->setClipsToBounds(true);
  thumbnail->setAutoresizingMask(ui::kAutoresizingFlexibleLeftMargin);
  m_smallImage = static_cast<ui::ImageView*>(frame->addSubview(std::move(thumbnail)));
  cell->setAccessoryView(std::move(frame));
  return cell;
}

// The placeholder is hidden once any text exists. Deleting all the text does not bring it back
// until editing ends.
void TumblrView::textViewBeginAdditing(const platform::Notification&) {
  if (!m_messageTxtView) return;
  if (!m_messageTxtView->text().empty()) m_placeholderMessageTxtView->setHidden(true);
  m_messageTxtView->becomeFirstResponder();
}

void TumblrView::textViewEndEditing(const platform::Notification&) {
  if (!m_messageTxtView) return;
  if (m_messageTxtView->text().empty()) m_placeholderMessageTxtView->setHidden(false);
  m_messageTxtView->resignFirstResponder();
}

// Only the blog row opens the chooser. The chooser reports back through tumblrSetBlog and
// tumblrScrollTableContentToTop.
void TumblrView::didSelectRow(ui::TableView& table, const ui::IndexPath& indexPath) {
  if (indexPath.row != KTumblrBlogRow) return;
  table.deselectRow(indexPath, true);
  navigation().pushViewController(std::make_unique<TumblrContentViewController>(m_blogNamesArray, static_cast<TumblrBlogsDelegate*>(this)), true);
}

void TumblrView::tumblrSetBlog(int index) {
  // An index outside the list is ignored, and the current choice stays.
  if (index < 0 || static_cast<size_t>(index) >= m_blogNamesArray.size()) return;
  m_userBlogUrl = m_blogURLsArray[static_cast<size_t>(index)];
  m_blogName = m_blogNamesArray[static_cast<size_t>(index)];
  if (m_contentTableView) m_contentTableView->reloadData();
}

void TumblrView::tumblrScrollTableContentToTop() {
  // Clearing the inset drops the 44-point gap set in tumblrSetAllUsersBlogsName.
  if (m_contentTableView) m_contentTableView->setContentInset({});
}

// Over 0.25 seconds, the sheet's top moves to the panel's bottom edge while its alpha goes to 0.
void TumblrView::dropPostView() {
  ui::View::animate(0.25, 0, ui::kAnimationOptionCurveEaseIn, [this] {
    m_postView->setAlpha(0);
    ui::Rect frame = m_postView->frame();
    frame.origin.y = bounds().size.height;
    m_postView->setFrame(frame);
  });
}

// The host and image checks come before anything visible changes, so a refused post leaves the
// sheet as it was. The image is released once encoded, so a second press finds no image and is
// refused.
void TumblrView::tumblrClicked() {
  // The blog's URL is the service's text: a query it carries may hold a token.
  ALGOTEST_LOG_ERROR("Posting to %s", platform::maskedSecrets(m_userBlogUrl.value_or("no blog")).c_str());
  const std::optional<std::string> host = m_userBlogUrl ? tumblrBlogHost(*m_userBlogUrl) : std::nullopt;
  if (!host || !m_imageForTumblr) {
    ALGOTEST_LOG_ERROR("The post is not sent: the blog URL \"%s\" names no host",
                       platform::maskedSecrets(m_userBlogUrl.value_or("")).c_str());
    return;
  }
  if (m_messageTxtView) m_messageTxtView->resignFirstResponder();
  dropPostView();
  if (m_delegate) {
    // Through whileAlive, a cancel from the wait cursor does nothing once the panel is gone.
    m_delegate->DisplayWaitingCursorForSocialWithTitle(localizedSocialText("Uploading the photo..."),
                                                       whileAlive([this] { cancelPost(); }));
  }
  std::vector<uint8_t> jpeg = m_imageForTumblr->picture()->encodeJPEG(80);
  m_imageForTumblr.reset();
  const std::string caption = m_messageTxtView ? m_messageTxtView->text() : std::string();
  // The uploader is kept so that its delegate callbacks arrive here. It signs with the access
  // token's key and secret taken at sign-in.
  m_uploader = TumblrUploadr::initWithNSDataForPhotos({std::move(jpeg)}, *host, this, caption);
  m_uploader->signAndSendWithTokenKey(m_resultKey, m_resultSecret);
}

void TumblrView::tumblrUploadrDidSucceed(TumblrUploadr&, const std::optional<std::string>& response) {
  // The answer's text stays out of the log, as every answer's does.
  ALGOTEST_LOG_ERROR("connection succeeded (%zu bytes of answer)", response.value_or("").size());
  // The uploader is released before the alert; the alert's button then removes the panel.
  m_uploader.reset();
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  showAlert(localizedSocialText("Tumblr Upload"), localizedSocialText("Your photo has been successfully uploaded."));
}

void TumblrView::tumblrUploadr(TumblrUploadr&, const TumblrUploadrError& error) {
  // The message may be the service's own text: the log names the status alone.
  ALGOTEST_LOG_ERROR("connection failed with status %ld", error.status);
  m_uploader.reset();
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  // The error's message is shown as it stands, even when it is the service's own text.
  showAlert(localizedSocialText("Error"), error.message);
}

void TumblrView::cancelPost() {
  ALGOTEST_LOG_ERROR("The post was cancelled");
  // Destroying the uploader ends its request; its delegate hears nothing more.
  m_uploader.reset();
  if (m_delegate) m_delegate->RemoveWaitingCursorForSocial();
  showAlert(localizedSocialText("Error"), localizedSocialText(KTumblrCancelledText));
}

// The sheet is dropped only while the panel is still in a superview; the panel then fades out and
// is removed either way.
void TumblrView::cancelClicked() {
  m_imageForTumblr.reset();
  if (m_messageTxtView) m_messageTxtView->resignFirstResponder();
  if (superview()) dropPostView();
  fadeOutAndRemove(ui::kAnimationOptionCurveLinear);
}
