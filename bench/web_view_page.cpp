// The web view with a news page of many paragraphs (bold, italic, links, a list): parsing and
// laying it out for a phone's width, and drawing the part a 320 x 380 view shows at scale 2, as
// each scrolled frame does.
#include "platform/ui/ScrollView.h"
#include "platform/ui/ViewSnapshot.h"
#include "platform/ui/WebView.h"

#include <benchmark/benchmark.h>
#include <cairo.h>

#include <string>

namespace {

std::string webViewBenchPage(int paragraphs) {
  std::string body = "<h2>What is new in this version</h2>";
  for (int i = 0; i < paragraphs; ++i)
    body += "<p>Paragraph " + std::to_string(i) +
            ": the <b>healing brush</b> now follows the finger <i>twice as fast</i>, the clone stamp keeps "
            "its source across photos, and <a href=\"https://www.mendora.example/\">the guide</a> shows each "
            "tool in a short film.</p><ul><li>Sharper previews</li><li>Fewer steps</li></ul>";
  return "<HTML><HEAD><TITLE>News</TITLE></HEAD><BODY>" + body + "</BODY></HTML>";
}

const ui::Rect kWebViewBenchFrame{0, 0, 320, 380};

void BM_WebViewLoadAndLayOut(benchmark::State& state) {
  const std::string page = webViewBenchPage(int(state.range(0)));
  ui::WebView view(kWebViewBenchFrame);
  for (auto _ : state) {
    view.loadHTMLString(page, "");
    benchmark::DoNotOptimize(view.scrollView().contentSize());
  }
  if (view.scrollView().contentSize().height < state.range(0) * 50.0)
    state.SkipWithError("the page is shorter than its paragraphs");
  state.SetItemsProcessed(state.iterations() * state.range(0));
}
BENCHMARK(BM_WebViewLoadAndLayOut)->Arg(5)->Arg(50)->Unit(benchmark::kMillisecond);

void BM_WebViewDrawScrolledArea(benchmark::State& state) {
  constexpr double kScale = 2;
  ui::WebView view(kWebViewBenchFrame);
  view.loadHTMLString(webViewBenchPage(50), "");
  cairo_surface_t* surface = cairo_image_surface_create(CAIRO_FORMAT_ARGB32, int(320 * kScale), int(380 * kScale));
  const double maximum = view.scrollView().maximumOffset().y;
  double offset = 0;
  for (auto _ : state) {
    // A scrolled frame: the page's view moves and draws the part now shown.
    offset = offset + 37 > maximum ? 0 : offset + 37;
    view.scrollView().setContentOffset({0, offset});
    cairo_t* cr = cairo_create(surface);
    cairo_scale(cr, kScale, kScale);
    ui::renderLayerInContext(view.layer(), cr, kScale);
    cairo_destroy(cr);
  }
  cairo_surface_flush(surface);
  const unsigned char* pixels = cairo_image_surface_get_data(surface);
  bool inked = false;
  for (int i = 0; i < 320 * kScale * 380 * kScale * 4 && !inked; i += 4) inked = pixels[i] < 128;
  if (!inked) state.SkipWithError("the scrolled page drew no text");
  cairo_surface_destroy(surface);
}
BENCHMARK(BM_WebViewDrawScrolledArea)->Unit(benchmark::kMillisecond);

}  // namespace
