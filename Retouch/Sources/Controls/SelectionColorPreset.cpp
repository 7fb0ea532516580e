// Reading and writing the stored selection colour.
#include "Retouch/Sources/Controls/SelectionColorPreset.h"

#include "algotest/algotest/algotest_log.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <optional>

namespace {

// A component text as the number it spells, when the whole text is one finite number.
std::optional<double> selectionColorComponent(const platform::PropertyList& component) {
  // Only a string component can spell a number; a number or any other kind stored directly reads
  // as missing.
  if (component.kind() != platform::PropertyList::Kind::String) return std::nullopt;
  const std::string& text = component.stringValue();
  // An empty text is turned away before strtod, which would consume nothing from it.
  if (text.empty()) return std::nullopt;
  char* end = nullptr;
  const double number = std::strtod(text.c_str(), &end);
  // strtod must consume every byte: "0.5x" stops at the x and fails, leading spaces are accepted,
  // and "inf" or "nan" parse but fail the finiteness test.
  if (end != text.c_str() + text.size() || !std::isfinite(number)) return std::nullopt;
  // So "1.7" reads as 1 and "-0.2" as 0.
  return std::clamp(number, 0.0, 1.0);
}

}  // namespace

ui::Color SelectionColorPreset::colorFromValue(const platform::PropertyList& value) {
  // A missing value is the ordinary default and is not logged; only values of the wrong shape are.
  if (value.isNone()) return ui::Color::black();
  if (value.kind() != platform::PropertyList::Kind::Array || value.arrayValue().size() != 3) {
    ALGOTEST_LOG_ERROR("presets: \"%s\" is not an array of three component texts; the colour reads as black", kKey);
    return ui::Color::black();
  }
  double components[3];
  for (size_t i = 0; i < 3; ++i) {
    const std::optional<double> component = selectionColorComponent(value.arrayValue()[i]);
    if (!component) {
      ALGOTEST_LOG_ERROR("presets: \"%s\" component %zu is not a number text; the colour reads as black", kKey, i);
      return ui::Color::black();
    }
    components[i] = *component;
  }
  return {components[0], components[1], components[2], 1};
}

platform::PropertyList SelectionColorPreset::valueFromColor(const ui::Color& color) {
  platform::PropertyList::Array texts;
  for (const double component : {color.red, color.green, color.blue}) {
    char text[32];
    // "%.2f" rounds to hundredths, so 0.456 is stored as "0.46" and reads back as 0.46; alpha is
    // not stored at all.
    std::snprintf(text, sizeof text, "%.2f", component);
    texts.push_back(platform::PropertyList::string(text));
  }
  return platform::PropertyList::array(std::move(texts));
}
