/*
 * std::_Exit(1) ends the process without running atexit handlers or destructors.
 */
#include "app/fatal_exit.h"

#include <cstdlib>

void FatalExit(int /*line*/) {
  std::_Exit(1);
}
