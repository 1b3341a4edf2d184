#pragma once

// Ends the process at once with exit code 1: no message, no saving, no clean-up. `line` is the
// caller's source line, for reading a core dump; it is neither shown nor stored.
[[noreturn]] void FatalExit(int line);
