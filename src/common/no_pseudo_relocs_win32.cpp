// The C runtime's start-up applies the image's pseudo-relocations: fix-ups
// of data that GCC imports from a DLL without knowing it. The setup and the
// uninstaller import no data, so their list is empty; the linker script
// stub-unwind-tables.ld refuses to link them otherwise. This definition
// takes the place of the runtime's, which brings 2.5 KiB of code, error
// messages and imports into each.
extern "C" void _pei386_runtime_relocator(void) {}
