/* Added to the linker's own script for the setup and the uninstaller.
   They throw no exceptions and never unwind, but the C runtime's and
   libgcc's objects bring their unwind tables: 2.5 KiB of the setup, whose
   Package must start early in the file. crtbegin.o registers the table by
   its first symbol and crtend.o ends it, so their parts stay. */
SECTIONS
{
  /DISCARD/ : { EXCLUDE_FILE(*crtbegin.o *crtend.o) *(.eh_frame) }
}
INSERT AFTER .rdata;

/* Their start-up applies no pseudo-relocations (src/common/stub_runtime_win32.cpp). */
ASSERT(__rt_psrelocs_size == 0, "the stub needs pseudo-relocations: import that data with dllimport")
