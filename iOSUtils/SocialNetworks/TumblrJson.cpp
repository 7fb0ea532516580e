// Reading the Tumblr service's JSON answers: a depth count over the parser's events, then the
// document.
#include "iOSUtils/SocialNetworks/TumblrJson.h"

#include "algotest/algotest/algotest_log.h"

namespace {

// Follows the parser's events without keeping anything, and stops it at the first array or object
// opened deeper than the limit.
class TumblrJsonDepthCheck : public nlohmann::json::json_sax_t {
 public:
  bool tooDeep() const { return m_tooDeep; }

  bool null() override { return true; }
  bool boolean(bool) override { return true; }
  bool number_integer(number_integer_t) override { return true; }
  bool number_unsigned(number_unsigned_t) override { return true; }
  bool number_float(number_float_t, const string_t&) override { return true; }
  bool string(string_t&) override { return true; }
  bool binary(binary_t&) override { return true; }
  bool start_object(std::size_t) override { return open(); }
  bool key(string_t&) override { return true; }
  bool end_object() override { return close(); }
  bool start_array(std::size_t) override { return open(); }
  bool end_array() override { return close(); }
  bool parse_error(std::size_t, const std::string&, const nlohmann::detail::exception&) override { return false; }

 private:
  bool open() {
    m_tooDeep = ++m_depth > KTumblrMaxJsonNesting;
    return !m_tooDeep;
  }
  bool close() {
    --m_depth;
    return true;
  }

  int m_depth = 0;
  bool m_tooDeep = false;
};

}  // namespace

std::optional<nlohmann::json> tumblrJsonDocument(std::string_view body) {
  TumblrJsonDepthCheck depth;
  const bool readable = nlohmann::json::sax_parse(body, &depth, nlohmann::json::input_format_t::json, false);
  if (depth.tooDeep()) {
    ALGOTEST_LOG_ERROR("jsonError: the answer nests deeper than %d levels", KTumblrMaxJsonNesting);
    return std::nullopt;
  }
  if (!readable) return std::nullopt;
  return nlohmann::json::parse(body, nullptr, false);
}
