// SDL keeps a few small allocations (its thread-local error state among them) until SDL_Quit,
// which only the window calls; the tests that open the mixer without a window would otherwise
// report them as leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n";
}
