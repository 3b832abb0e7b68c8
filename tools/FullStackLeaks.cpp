// The font libraries under pango are built without frame pointers, so the sanitizer's fast
// unwinder stops inside fontconfig and a leak report would name nothing above it. The
// programs that draw text with pango unwind in full, so that the one suppression of pango's
// own leaks (tests/lsan.supp) sees pango on the stack and nothing else is hidden. (None of
// them loads an OpenGL driver, whose code compiled at run time deadlocks the full unwinder.)
extern "C" const char* __asan_default_options() { return "fast_unwind_on_malloc=0"; }
