// The bytes a step allocates through operator new, for the benchmarks whose aim is a shape of work
// (in proportion to the input) that a count shows on any machine, where a time only shows it on
// a quiet one. Linked with allocated_bytes.cpp, which replaces the global operator new.
#pragma once

#include <cstddef>

namespace allocated_bytes {

// Counts what the calling thread allocates while the scope lives (scopes do not nest).
class Scope {
 public:
  Scope();
  ~Scope();
  Scope(const Scope&) = delete;
  Scope& operator=(const Scope&) = delete;

  std::size_t bytes() const { return m_bytes; }

 private:
  std::size_t m_bytes = 0;
};

}  // namespace allocated_bytes
