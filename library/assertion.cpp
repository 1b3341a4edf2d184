/*
 * Logs the failed condition with its module and source place under "assertion", then aborts
 * without unwinding.
 */
#include "library/assertion.h"
#include "library/log.h"

#include <cstdio>
#include <cstdlib>

void AssertionFailed(const char* condition, const char* module, const char* file, int line) {
  LogError("assertion", std::string(condition) + " in " + module + " (" + file + ":" +
                            std::to_string(line) + ")");
  std::abort();
}
