// Tarnix Greeting: the demo's shared library. Its one function gives the
// line the demo program shows; its version resource lets a setup keep a
// newer copy that another product installed.
#include <windows.h>

extern "C" __declspec(dllexport) const char* __stdcall TarnixGreeting() {
  return "Hello from the shared Tarnix Greeting library.";
}
