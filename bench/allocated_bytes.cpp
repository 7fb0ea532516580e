// The global operator new of a benchmark that counts allocated bytes: malloc underneath, as the
// library's own, and the bytes added to the calling thread's open scope.
#include "allocated_bytes.h"

#include <cstdlib>
#include <new>

namespace {

thread_local std::size_t* t_openScopeBytes = nullptr;

}  // namespace

namespace allocated_bytes {

Scope::Scope() { t_openScopeBytes = &m_bytes; }

Scope::~Scope() { t_openScopeBytes = nullptr; }

}  // namespace allocated_bytes

// The library's new[] and nothrow new come down to this operator new, its deletes to free().
void* operator new(std::size_t size) {
  if (t_openScopeBytes) *t_openScopeBytes += size;
  if (void* block = std::malloc(size ? size : 1)) return block;
  throw std::bad_alloc();
}

void operator delete(void* block) noexcept { std::free(block); }

void operator delete(void* block, std::size_t) noexcept { std::free(block); }
