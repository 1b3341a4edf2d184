#pragma once

#include <string>

// What a broken content file reports: the file (as named inside the content folder), the
// field or line at fault, and what is wrong with it.
struct ContentError {
  std::string File;
  std::string Field;
  std::string Message;
  std::string ToString() const { return File + ": " + Field + ": " + Message; }
};
