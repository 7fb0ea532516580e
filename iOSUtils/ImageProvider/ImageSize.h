// A picture size in pixels, as two doubles like the platform's size values.
#pragma once

struct ImageSize {
  double width = 0;
  double height = 0;
  bool isEmpty() const { return width <= 0 || height <= 0; }
  bool operator==(const ImageSize&) const = default;
};
