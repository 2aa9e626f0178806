/* Added to the linker's own script for the setup and the uninstaller.
   They throw no exceptions and never unwind, but the C runtime's and
   libgcc's objects bring their unwind tables: 2.5 KiB of the setup, whose
   Package must start early in the file. crtbegin.o registers the table by
   its first symbol and crtend.o ends it, so their parts stay.

   Those two parts (152 bytes) and the runtime's lists of start-up and exit
   functions (.CRT, 24 bytes) go at the end of the read-only data instead
   of sections of their own, each of which took a 512-byte step of the
   file. The runtime only reads those lists; Windows looks for neither by
   its section. This .rdata comes before the linker's own, which keeps only
   the runtime's pseudo-relocations (none, see below) and so is left out. */
SECTIONS
{
  /DISCARD/ : { EXCLUDE_FILE(*crtbegin.o *crtend.o) *(.eh_frame) }
  .rdata BLOCK(__section_alignment__) :
  {
    *(.rdata)
    *(SORT(.rdata$*))
    KEEP (*(.eh_frame))
    KEEP (*(SORT(.CRT$XC*)))
    KEEP (*(SORT(.CRT$XI*)))
    KEEP (*(SORT(.CRT$XL*)))
    KEEP (*(SORT(.CRT$XP*)))
    KEEP (*(SORT(.CRT$XT*)))
  }
}
INSERT BEFORE .rdata;

/* Their start-up applies no pseudo-relocations (src/common/stub_runtime_win32.cpp). */
ASSERT(__rt_psrelocs_size == 0, "the stub needs pseudo-relocations: import that data with dllimport")
