// The document container through which litehtml measures text, draws, and asks for images and links.
#pragma once

#include "platform/ui/Image.h"
#include "platform/ui/TextLayout.h"

#include <litehtml/litehtml.h>

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace ui {

// Lengths are points: a CSS pixel is a point, as on the phones the pages were written for. Fonts
// are the UI layer's, chosen from the page's family list; drawing goes into the cairo context
// litehtml is handed as its device context. Images and links follow webViewImage and
// webViewOpensInBrowser; stylesheets named by the page are never loaded.
class WebViewContainer final : public litehtml::document_container {
 public:
  static constexpr int kDefaultFontSize = 16;

  WebViewContainer();
  ~WebViewContainer();

  // The area the page is laid out for: its width and height answer media queries.
  void setViewport(const Size& viewport) { m_viewport = viewport; }

  litehtml::uint_ptr create_font(const litehtml::tchar_t* faceName, int size, int weight, litehtml::font_style italic,
                                 unsigned int decoration, litehtml::font_metrics* fm) override;
  void delete_font(litehtml::uint_ptr font) override;
  int text_width(const litehtml::tchar_t* text, litehtml::uint_ptr font) override;
  void draw_text(litehtml::uint_ptr hdc, const litehtml::tchar_t* text, litehtml::uint_ptr font,
                 litehtml::web_color color, const litehtml::position& pos) override;
  int pt_to_px(int pt) const override;
  int get_default_font_size() const override { return kDefaultFontSize; }
  const litehtml::tchar_t* get_default_font_name() const override { return "sans-serif"; }
  void draw_list_marker(litehtml::uint_ptr hdc, const litehtml::list_marker& marker) override;
  void load_image(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, bool redraw_on_ready) override;
  void get_image_size(const litehtml::tchar_t* src, const litehtml::tchar_t* baseurl, litehtml::size& sz) override;
  void draw_background(litehtml::uint_ptr hdc, const litehtml::background_paint& bg) override;
  void draw_borders(litehtml::uint_ptr hdc, const litehtml::borders& borders, const litehtml::position& draw_pos,
                    bool root) override;
  void set_caption(const litehtml::tchar_t*) override {}
  void set_base_url(const litehtml::tchar_t*) override {}
  void link(const std::shared_ptr<litehtml::document>&, const litehtml::element::ptr&) override {}
  void on_anchor_click(const litehtml::tchar_t* url, const litehtml::element::ptr& el) override;
  void set_cursor(const litehtml::tchar_t*) override {}
  void transform_text(litehtml::tstring& text, litehtml::text_transform tt) override;
  void import_css(litehtml::tstring& text, const litehtml::tstring& url, litehtml::tstring& baseurl) override;
  void set_clip(const litehtml::position& pos, const litehtml::border_radiuses& bdr_radius, bool valid_x,
                bool valid_y) override;
  void del_clip() override;
  void get_client_rect(litehtml::position& client) const override;
  std::shared_ptr<litehtml::element> create_element(const litehtml::tchar_t* tag_name,
                                                    const litehtml::string_map& attributes,
                                                    const std::shared_ptr<litehtml::document>& doc) override;
  void get_media_features(litehtml::media_features& media) const override;
  void get_language(litehtml::tstring& language, litehtml::tstring& culture) const override;

 private:
  // A font litehtml asked for: the face, where its baseline lies and how its lines are decorated.
  struct Face {
    Font font;
    double ascent;
    unsigned decoration;
  };

  const Face& face(litehtml::uint_ptr font) const;
  // Saves the context and clips it to the clip rectangles litehtml has set; the caller restores.
  void beginDrawing(cairo_t* cr) const;

  Size m_viewport;
  std::map<litehtml::uint_ptr, Face> m_faces;
  litehtml::uint_ptr m_nextFace = 1;
  std::map<std::string, ImagePtr> m_images;  // by address; null for one that is not shown
  std::vector<litehtml::position> m_clips;
};

}  // namespace ui
