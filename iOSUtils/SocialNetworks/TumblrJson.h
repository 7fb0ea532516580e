// Reading the Tumblr service's JSON answers with their nesting bounded.
#pragma once

#include <optional>
#include <string_view>

#include <nlohmann/json.hpp>

// The service's answers nest a few levels; a document nested deeper is none of them.
inline constexpr int KTumblrMaxJsonNesting = 64;

// The answer as a document; none when it is not JSON, and none, logged, when it nests its arrays
// and objects more than KTumblrMaxJsonNesting deep. The nesting is found in a first pass that
// builds nothing and stops at the first level too deep, so a hostile answer costs no more than
// reading it once.
std::optional<nlohmann::json> tumblrJsonDocument(std::string_view body);
