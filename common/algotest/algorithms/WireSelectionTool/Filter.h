// The abstract oriented filter that wire searches correlate with the grey image.
#pragma once

namespace FindWires {

// Base of the oriented templates; it carries no data, the matrix kind does.
class Filter {
 public:
  virtual ~Filter() = default;
};

}  // namespace FindWires
