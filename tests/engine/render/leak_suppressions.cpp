// The leak checker (sanitizer builds) asks the program for known leaks to
// ignore. SDL's video start-up under X goes through D-Bus, which keeps a
// buffer for the life of the process; it is none of ours.
extern "C" const char* __lsan_default_suppressions() { return "leak:libdbus-1.so\n"; }
