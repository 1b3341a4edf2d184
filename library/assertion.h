#pragma once

// Internal-error checks for the client's own invariants. A failed check names the condition
// and the module and ends the process; input from outside never reaches one (it is checked
// and rejected where it is read).
[[noreturn]] void AssertionFailed(const char* condition, const char* module, const char* file,
                                  int line);

#define ZO_ASSERT(cond, module) \
  ((cond) ? static_cast<void>(0) : AssertionFailed(#cond, module, __FILE__, __LINE__))
