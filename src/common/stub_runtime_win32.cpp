// What the C runtime's start-up brings that the setup and the uninstaller do
// without. Linked into those two programs only, in place of the runtime's own.

#include <windows.h>

// The start-up applies the image's pseudo-relocations: fix-ups of data that
// GCC imports from a DLL without knowing it. The stubs import no data, so
// their list is empty; the linker script stub-unwind-tables.ld refuses to
// link them otherwise. The runtime's pass brings 2.5 KiB of code, error
// messages and imports.
extern "C" void _pei386_runtime_relocator(void) {}

// The start-up hands msvcrt a handler for errors of its maths functions,
// which the stubs do not call. The runtime's prints the error to stderr,
// which a windowed program does not have, and lets msvcrt go on (0), as
// this one does, and as msvcrt does without one: so the handing over,
// which brings code of the runtime's, is left out too.
struct _exception;
extern "C" int _matherr(struct _exception*) { return 0; }
extern "C" void __mingw_setusermatherr(int (*)(struct _exception*)) {}

// The start-up runs the runtime's callbacks of thread-local storage through
// this pointer, and the image's TLS directory runs them for every thread.
// They run thread-local initialisers and the destructors of thread keys,
// of which the stubs have none (GCC's thread_local does not use this
// storage), and reset the x87 unit of each new thread, which the stubs do
// not use. Defined here with the symbols that pull the runtime's object
// in, the stubs go without the directory and that code.
extern "C" {
extern const PIMAGE_TLS_CALLBACK __dyn_tls_init_callback = nullptr;
int __mingw_initltsdrot_force;
int __mingw_initltsdyn_force;
int __mingw_initltssuo_force;
}

// The start-up makes this the filter of unhandled exceptions. The runtime's
// hands a fault to a handler set with signal(), which the stubs never set,
// and otherwise to the filter it replaced, as this one does, without
// bringing signal() in.
extern "C" {
LPTOP_LEVEL_EXCEPTION_FILTER __mingw_oldexcpt_handler;
LONG CALLBACK _gnu_exception_handler(EXCEPTION_POINTERS* exception) {
  return __mingw_oldexcpt_handler ? __mingw_oldexcpt_handler(exception) : EXCEPTION_CONTINUE_SEARCH;
}
}
