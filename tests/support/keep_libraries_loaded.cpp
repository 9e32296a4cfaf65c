// Linked into the test programs of sanitizer builds only.
//
// The leak checker looks for leaks when the program ends. By then the
// OpenGL driver that a test loaded through SDL has been unloaded again, so
// the memory that the driver's own globals still pointed at looks leaked and
// its allocation frames belong to no module, which no suppression can name.
// Keeping every library loaded until the end leaves that memory reachable
// and the frames named, so a real leak in the driver can still be matched by
// its module in lsan_suppressions.txt.
#include <dlfcn.h>

extern "C" __attribute__((visibility("default"))) int dlclose(void*) { return 0; }
