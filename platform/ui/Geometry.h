// Points, sizes, rectangles, affine transforms and colours of the view layer, in points.
#pragma once

#include "platform/AffineTransform.h"

namespace ui {

struct Point {
  double x = 0, y = 0;
  bool operator==(const Point&) const = default;
};

struct Size {
  double width = 0, height = 0;
  bool operator==(const Size&) const = default;
};

struct Rect {
  Point origin;
  Size size;

  Rect() = default;
  Rect(double x, double y, double width, double height) : origin{x, y}, size{width, height} {}
  Rect(Point o, Size s) : origin(o), size(s) {}

  double minX() const { return origin.x; }
  double minY() const { return origin.y; }
  double maxX() const { return origin.x + size.width; }
  double maxY() const { return origin.y + size.height; }
  double midX() const { return origin.x + size.width / 2; }
  double midY() const { return origin.y + size.height / 2; }
  bool contains(Point p) const { return p.x >= minX() && p.x < maxX() && p.y >= minY() && p.y < maxY(); }
  bool isEmpty() const { return size.width <= 0 || size.height <= 0; }
  // The overlap; an empty rectangle at the origin when there is none.
  Rect intersection(const Rect& other) const;
  Rect insetBy(double dx, double dy) const { return {origin.x + dx, origin.y + dy, size.width - 2 * dx, size.height - 2 * dy}; }
  bool operator==(const Rect&) const = default;
};

// Margins inside a rectangle (a button's content, a collection's section).
struct EdgeInsets {
  double top = 0, left = 0, bottom = 0, right = 0;
  Rect apply(const Rect& rect) const {
    return {rect.minX() + left, rect.minY() + top, rect.size.width - left - right, rect.size.height - top - bottom};
  }
  bool operator==(const EdgeInsets&) const = default;
};

// The view layer's transforms are the platform's.
using AffineTransform = platform::AffineTransform;

Point applyTransform(const AffineTransform& transform, Point p);
// The bounding box of the transformed rectangle.
Rect applyTransform(const AffineTransform& transform, const Rect& r);

// Hue, saturation and brightness, each from 0 to 1 (hue 0 and 1 both red), with alpha.
struct HSBColor {
  double hue = 0, saturation = 0, brightness = 0, alpha = 0;
};

// Straight (not premultiplied) RGBA, each from 0 to 1.
struct Color {
  double red = 0, green = 0, blue = 0, alpha = 0;

  static Color rgb(int r, int g, int b, double alpha = 1.0) { return {r / 255.0, g / 255.0, b / 255.0, alpha}; }
  static Color clear() { return {}; }
  static Color white() { return {1, 1, 1, 1}; }
  static Color black() { return {0, 0, 0, 1}; }
  Color withAlpha(double newAlpha) const { return {red, green, blue, newAlpha}; }
  // Components outside 0 to 1 are clamped; a hue of 1 or more wraps round.
  static Color hsb(double hue, double saturation, double brightness, double alpha = 1.0);
  // A grey has hue 0; black has saturation 0 as well.
  HSBColor toHSB() const;
  bool isClear() const { return alpha <= 0; }
  bool operator==(const Color&) const = default;
};

}  // namespace ui
