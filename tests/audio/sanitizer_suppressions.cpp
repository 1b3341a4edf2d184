// Reports from libraries outside the project that the sanitizers cannot see into.
//
// SDL keeps a few small allocations (its thread-local error state among them) until SDL_Quit,
// which only the window calls; the tests that open the mixer without a window would otherwise
// report them as leaks.
extern "C" const char* __lsan_default_suppressions() {
  return "leak:libSDL2-2.0.so\n";
}

// FluidSynth renders with OpenMP, whose uninstrumented runtime ThreadSanitizer does not
// understand.
extern "C" const char* __tsan_default_suppressions() {
  return "called_from_lib:libgomp.so.1\n"
         "race:libgomp.so.1\n"
         "race:libfluidsynth.so.3\n";
}
