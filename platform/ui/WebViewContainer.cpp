// Measuring and drawing a litehtml page with the UI layer's fonts and cairo.
#include "platform/ui/WebViewContainer.h"

#include "algotest/algotest/algotest_log.h"
#include "platform/Bundle.h"
#include "platform/DeviceProfile.h"
#include "platform/ui/Application.h"
#include "platform/ui/CairoDrawing.h"
#include "platform/ui/WebViewAddresses.h"

#include <cairo.h>
#include <glib.h>

#include <algorithm>
#include <array>
#include <cctype>
#include <cmath>

namespace ui {
namespace {

// The installed faces a CSS family is drawn with: regular, bold, italic, bold italic.
using WebViewFaceSet = std::array<const char*, 4>;
constexpr WebViewFaceSet kWebViewSansFaces = {"Roboto-Regular", "Roboto-Bold", "Roboto-Italic", "Roboto-BoldItalic"};
constexpr WebViewFaceSet kWebViewSerifFaces = {"DejaVuSerif", "DejaVuSerif-Bold", "DejaVuSerif-Italic",
                                               "DejaVuSerif-BoldItalic"};
constexpr WebViewFaceSet kWebViewMonospaceFaces = {"DejaVuSansMono", "DejaVuSansMono-Bold", "DejaVuSansMono-Oblique",
                                                   "DejaVuSansMono-BoldOblique"};
constexpr WebViewFaceSet kWebViewDejaVuSansFaces = {"DejaVuSans", "DejaVuSans-Bold", "DejaVuSans-Oblique",
                                                    "DejaVuSans-BoldOblique"};

// The faces of a family named in a page (lower case, unquoted); null for a family we do not know,
// so that the next one in the page's list is tried.
const WebViewFaceSet* webViewFacesOf(const std::string& family) {
  // The keys are lower case and unquoted, as webViewFont hands them over; several family names
  // share one face set.
  static const std::map<std::string, const WebViewFaceSet*> families = {
      {"sans-serif", &kWebViewSansFaces},
      {"system-ui", &kWebViewSansFaces},
      {"-apple-system", &kWebViewSansFaces},
      {"roboto", &kWebViewSansFaces},
      {"helvetica", &kWebViewSansFaces},
      {"helvetica neue", &kWebViewSansFaces},
      {"arial", &kWebViewSansFaces},
      {"verdana", &kWebViewSansFaces},
      {"serif", &kWebViewSerifFaces},
      {"times", &kWebViewSerifFaces},
      {"times new roman", &kWebViewSerifFaces},
      {"georgia", &kWebViewSerifFaces},
      {"dejavu serif", &kWebViewSerifFaces},
      {"monospace", &kWebViewMonospaceFaces},
      {"courier", &kWebViewMonospaceFaces},
      {"courier new", &kWebViewMonospaceFaces},
      {"dejavu sans mono", &kWebViewMonospaceFaces},
      {"dejavu sans", &kWebViewDejaVuSansFaces},
  };
  auto found = families.find(family);
  return found == families.end() ? nullptr : found->second;
}

// The font for a CSS family list ("Georgia, 'Times New Roman', serif"), weight and slant.
Font webViewFont(const std::string& familyList, int size, int weight, bool italic) {
  const WebViewFaceSet* faces = nullptr;
  // start may reach the string's size, so the last family after the final comma is read too, and
  // the loop stops at the first known family. "Georgia, 'Times New Roman', serif" loses its quotes
  // and blanks, is lowered, and stops at "georgia".
  for (size_t start = 0; start <= familyList.size() && !faces;) {
    // With no comma left, find gives npos and min turns it into the string's end.
    const size_t comma = std::min(familyList.find(',', start), familyList.size());
    std::string family = familyList.substr(start, comma - start);
    family.erase(std::remove_if(family.begin(), family.end(), [](char c) { return c == '"' || c == '\''; }),
                 family.end());
    const size_t first = family.find_first_not_of(" \t\n");
    const size_t last = family.find_last_not_of(" \t\n");
    family = first == std::string::npos ? "" : family.substr(first, last - first + 1);
    std::transform(family.begin(), family.end(), family.begin(), [](unsigned char c) { return std::tolower(c); });
    faces = webViewFacesOf(family);
    start = comma + 1;
  }
  // A list of unknown families, or an empty one, falls back to the sans faces.
  if (!faces) faces = &kWebViewSansFaces;
  // Weights of 600 and above take the bold face: weight 700 with italic gives index 1 + 2 = 3, the
  // bold italic face.
  const size_t index = (weight >= 600 ? 1 : 0) + (italic ? 2 : 0);
  if (std::optional<Font> font = Font::fontWithName((*faces)[index], size)) return *font;
  // When the face is not installed, the system font is used, bold or regular, and the slant is
  // lost.
  return weight >= 600 ? Font::boldSystemFont(size) : Font::systemFont(size);
}

// One run of text on one line, as litehtml hands text over (a word or a space).
TextLayout webViewTextLine(const std::string& text, const Font& font) {
  TextStyle style;
  style.font = font;
  // Each run is kept to one line and clipped, since litehtml splits text into words and spaces
  // itself.
  style.lineBreakMode = LineBreakMode::Clip;
  style.numberOfLines = 1;
  return TextLayout(AttributedText{text, {}, 0}, style, 0);
}

Color webViewColor(const litehtml::web_color& color) {
  // litehtml's alpha runs from 0 to 255; Color::rgb is given it as a fraction.
  return Color::rgb(color.red, color.green, color.blue, color.alpha / 255.0);
}

Rect webViewRect(const litehtml::position& position) {
  return {double(position.x), double(position.y), double(position.width), double(position.height)};
}

}  // namespace

WebViewContainer::WebViewContainer() = default;
WebViewContainer::~WebViewContainer() = default;

litehtml::uint_ptr WebViewContainer::create_font(const litehtml::tchar_t* faceName, int size, int weight,
                                                 litehtml::font_style italic, unsigned int decoration,
                                                 litehtml::font_metrics* fm) {
  // A null face name is read as an empty list and so gets the sans faces.
  const Font font = webViewFont(faceName ? faceName : "", size, weight, italic == litehtml::fontStyleItalic);
  // The metrics come from laying out a single "x": its baseline is the ascent, its line height
  // rounded up is the height, and the descent is what remains, so ascent plus descent equals the
  // height exactly.
  const TextLayout sample = webViewTextLine("x", font);
  const double ascent = sample.baseline();
  if (fm) {
    fm->ascent = int(std::lround(ascent));
    fm->height = int(std::ceil(sample.size().height));
    fm->descent = fm->height - fm->ascent;
    // The x-height is the distance from the baseline up to the top of the x's ink.
    fm->x_height = int(std::lround(ascent - sample.inkBounds().minY()));
    // litehtml is told to draw spaces when the font carries any line decoration, so the line also
    // runs across the gaps between words.
    fm->draw_spaces = (decoration & (litehtml::font_decoration_underline | litehtml::font_decoration_linethrough |
                                     litehtml::font_decoration_overline)) != 0;
  }
  // Handles come from a counter and are never reused. The font, its unrounded ascent and its
  // decoration stay under the handle until delete_font.
  const litehtml::uint_ptr handle = m_nextFace++;
  m_faces.emplace(handle, Face{font, ascent, decoration});
  return handle;
}

// Erasing an unknown handle does nothing; text drawn with it later gets face()'s fallback.
void WebViewContainer::delete_font(litehtml::uint_ptr font) { m_faces.erase(font); }

const WebViewContainer::Face& WebViewContainer::face(litehtml::uint_ptr font) const {
  auto found = m_faces.find(font);
  if (found == m_faces.end()) {
    // litehtml hands back only handles it was given; a stray one is drawn in the default font.
    static const Face fallback{Font::systemFont(kDefaultFontSize), 0, litehtml::font_decoration_none};
    return fallback;
  }
  return found->second;
}

int WebViewContainer::text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) {
  // The width is measured with the same one-line layout that draw_text draws, rounded to
  // litehtml's whole pixels.
  return int(std::lround(webViewTextLine(text, face(font).font).size().width));
}

void WebViewContainer::draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                                 litehtml::web_color color, const litehtml::position& pos) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  const Face& drawn = face(font);
  const TextLayout line = webViewTextLine(text, drawn.font);
  // litehtml places the baseline at the box's bottom less the descent it was told.
  const double baseline = pos.bottom() - (std::ceil(line.size().height) - std::lround(drawn.ascent));
  // beginDrawing saves the cairo state and applies the clip stack; the cairo_restore at the end
  // pairs with it, dropping the clips and the source colour.
  beginDrawing(cr);
  line.draw(cr, {double(pos.x), baseline - drawn.ascent}, webViewColor(color));
  const double size = drawn.font.pointSize();
  // The rule thickness grows with the font: 12-point text gets 1, 32-point text gets 2.
  const double thickness = std::max(1.0, size / 16);
  const auto rule = [&](double y) {
    cairo_rectangle(cr, pos.x, y, line.size().width, thickness);
    cairo_fill(cr);
  };
  setSourceColor(cr, webViewColor(color));
  // The underline sits a tenth of the size below the baseline, the line-through 0.3 of the size
  // above it and the overline at the top of the ascent; each spans the text's measured width.
  if (drawn.decoration & litehtml::font_decoration_underline) rule(baseline + size / 10);
  if (drawn.decoration & litehtml::font_decoration_linethrough) rule(baseline - size * 0.3);
  if (drawn.decoration & litehtml::font_decoration_overline) rule(baseline - drawn.ascent);
  cairo_restore(cr);
}

// At 96 pixels and 72 points per inch, 12 points become 16 pixels.
int WebViewContainer::pt_to_px(int pt) const { return int(std::lround(pt * 96.0 / 72.0)); }

void WebViewContainer::draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  beginDrawing(cr);
  const Rect box = webViewRect(marker.pos);
  // An image marker is drawn only when load_image has cached a picture for it; a refused or
  // unloaded one falls back to the drawn shapes.
  auto image = marker.image.empty() ? m_images.end() : m_images.find(marker.image);
  if (image != m_images.end() && image->second) {
    // The picture keeps its own size and is placed at the box's top-left corner.
    image->second->drawInRect(cr, {box.origin, image->second->size()});
  } else {
    setSourceColor(cr, webViewColor(marker.color));
    const double radius = std::min(box.size.width, box.size.height) / 2;
    switch (marker.marker_type) {
      case litehtml::list_style_type_square:
        cairo_rectangle(cr, box.minX(), box.minY(), box.size.width, box.size.height);
        cairo_fill(cr);
        break;
      case litehtml::list_style_type_circle:
        // The radius is half a pixel smaller so that the 1-wide stroke stays inside the box.
        cairo_arc(cr, box.midX(), box.midY(), radius - 0.5, 0, 2 * M_PI);
        cairo_set_line_width(cr, 1);
        cairo_stroke(cr);
        break;
      // Every other marker type, disc included, becomes a filled circle.
      default:
        cairo_arc(cr, box.midX(), box.midY(), radius, 0, 2 * M_PI);
        cairo_fill(cr);
        break;
    }
  }
  cairo_restore(cr);
}

void WebViewContainer::load_image(const litehtml::tchar_t* src, const litehtml::tchar_t*, bool) {
  // Results are cached by address, null ones too, so a refused address is looked at, and logged,
  // only once.
  if (!src || m_images.count(src)) return;
  // Relative names resolve against the main bundle's resource folder.
  m_images[src] = webViewImage(src, platform::Bundle::mainBundle().resourcePath());
}

void WebViewContainer::get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t*, litehtml::size& sz) {
  auto found = src ? m_images.find(src) : m_images.end();
  // Unknown or refused images measure 0 by 0, leaving their box empty.
  if (found == m_images.end() || !found->second) {
    sz.width = sz.height = 0;
    return;
  }
  sz.width = int(std::lround(found->second->size().width));
  sz.height = int(std::lround(found->second->size().height));
}

void WebViewContainer::draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  beginDrawing(cr);
  // Every corner rounded as the top left one is: pages round their boxes alike, if at all.
  addRoundedRect(cr, webViewRect(bg.clip_box), bg.border_radius.top_left_x);
  cairo_clip(cr);
  // A fully transparent colour is skipped; the image, if any, is still drawn.
  if (bg.color.alpha != 0) {
    setSourceColor(cr, webViewColor(bg.color));
    cairo_paint(cr);
  }
  auto image = bg.image.empty() ? m_images.end() : m_images.find(bg.image);
  if (image != m_images.end() && image->second) {
    const Rect origin = webViewRect(bg.origin_box);
    // The image is drawn once, at the origin box's corner moved by the background position and at
    // the size litehtml computed; the clip limits it to the clip box.
    image->second->drawInRect(cr, {origin.minX() + bg.position_x, origin.minY() + bg.position_y,
                                   double(bg.image_size.width), double(bg.image_size.height)});
  }
  cairo_restore(cr);
}

void WebViewContainer::draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders,
                                    const litehtml::position& draw_pos, bool) {
  auto* cr = reinterpret_cast<cairo_t*>(hdc);
  beginDrawing(cr);
  // Each side is a filled rectangle along its edge, and a corner is painted by both sides that
  // meet there. Any style other than none and hidden is drawn solid.
  const auto side = [&](const litehtml::border& border, double x, double y, double width, double height) {
    if (border.width <= 0 || border.style == litehtml::border_style_none ||
        border.style == litehtml::border_style_hidden)
      return;
    setSourceColor(cr, webViewColor(border.color));
    cairo_rectangle(cr, x, y, width, height);
    cairo_fill(cr);
  };
  const Rect box = webViewRect(draw_pos);
  side(borders.top, box.minX(), box.minY(), box.size.width, borders.top.width);
  side(borders.bottom, box.minX(), box.maxY() - borders.bottom.width, box.size.width, borders.bottom.width);
  side(borders.left, box.minX(), box.minY(), borders.left.width, box.size.height);
  side(borders.right, box.maxX() - borders.right.width, box.minY(), borders.right.width, box.size.height);
  cairo_restore(cr);
}

void WebViewContainer::on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr&) {
  const std::string address = url ? url : "";
  // A null address becomes empty and is refused with the rest.
  if (!webViewOpensInBrowser(address)) {
    ALGOTEST_LOG_ERROR("Link \"%s\" not followed: only https addresses open, in the browser", address.c_str());
    return;
  }
  Application::openURL(address);
}

void WebViewContainer::transform_text(litehtml::tstring& text, litehtml::text_transform tt) {
  gchar* changed = nullptr;
  // Upper and lower case go through glib's UTF-8 functions, which return new strings that are
  // freed below.
  if (tt == litehtml::text_transform_uppercase) changed = g_utf8_strup(text.c_str(), -1);
  if (tt == litehtml::text_transform_lowercase) changed = g_utf8_strdown(text.c_str(), -1);
  // Capitalize changes only the first character of the whole text. g_utf8_next_char gives the byte
  // where the second character starts, so only the bytes before it are uppercased and the rest is
  // appended unchanged: "élan" becomes "Élan".
  if (tt == litehtml::text_transform_capitalize && !text.empty()) {
    const gchar* second = g_utf8_next_char(text.c_str());
    gchar* first = g_utf8_strup(text.c_str(), second - text.c_str());
    text = std::string(first) + second;
    g_free(first);
  }
  if (changed) {
    text = changed;
    g_free(changed);
  }
}

void WebViewContainer::import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring&) {
  // Stylesheets would come from the network: the page keeps only the styles it carries.
  text.clear();
  ALGOTEST_LOG_ERROR("Stylesheet \"%s\" not loaded: the web view loads nothing", url.c_str());
}

void WebViewContainer::set_clip(const litehtml::position& pos, const litehtml::border_radiuses&, bool valid_x,
                                bool valid_y) {
  // Clips form a stack: set_clip pushes, del_clip pops and beginDrawing intersects them all.
  // Corner radii are ignored, so every clip is a plain rectangle.
  litehtml::position clip = pos;
  // An axis that does not clip gets an extent no page reaches.
  if (!valid_x) {
    clip.x = -1000000;
    clip.width = 2000000;
  }
  if (!valid_y) {
    clip.y = -1000000;
    clip.height = 2000000;
  }
  m_clips.push_back(clip);
}

void WebViewContainer::del_clip() {
  // A pop with nothing on the stack is ignored.
  if (!m_clips.empty()) m_clips.pop_back();
}

void WebViewContainer::beginDrawing(cairo_t* cr) const {
  cairo_save(cr);
  // Each cairo_clip intersects with the ones before it, so drawing is limited to the overlap of
  // every clip on the stack. This happens inside the save that the caller restores.
  for (const litehtml::position& clip : m_clips) {
    cairo_rectangle(cr, clip.x, clip.y, clip.width, clip.height);
    cairo_clip(cr);
  }
}

void WebViewContainer::get_client_rect(litehtml::position& client) const {
  // The client rect is the viewport rounded to whole pixels, placed at the origin.
  client = litehtml::position(0, 0, int(std::lround(m_viewport.width)), int(std::lround(m_viewport.height)));
}

std::shared_ptr<litehtml::element> WebViewContainer::create_element(const litehtml::tchar_t*,
                                                                    const litehtml::string_map&,
                                                                    const std::shared_ptr<litehtml::document>&) {
  return nullptr;  // litehtml's own element for every tag
}

void WebViewContainer::get_media_features(litehtml::media_features& media) const {
  litehtml::position client;
  get_client_rect(client);
  const platform::DeviceProfile& device = platform::DeviceProfile::current();
  media.type = litehtml::media_type_screen;
  // Width and height in media queries are the viewport's; device width and height are the
  // screen's, from the device profile.
  media.width = client.width;
  media.height = client.height;
  media.device_width = int(std::lround(device.screenWidth));
  media.device_height = int(std::lround(device.screenHeight));
  media.color = 8;
  media.monochrome = 0;
  media.color_index = 256;
  // The resolution is 96 dpi for each unit of scale: a scale of 2 reports 192.
  media.resolution = int(std::lround(96 * device.scale));
}

void WebViewContainer::get_language(litehtml::tstring& language, litehtml::tstring& culture) const {
  language = platform::preferredLanguage();
  // Only the preferred language is given, with no region.
  culture.clear();
}

}  // namespace ui
