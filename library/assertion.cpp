#include "library/assertion.h"

#include <cstdio>
#include <cstdlib>

void AssertionFailed(const char* condition, const char* module, const char* file, int line) {
  std::fprintf(stderr, "Assertion failed: %s in %s (%s:%d)\n", condition, module, file, line);
  std::fflush(stderr);
  std::abort();
}
