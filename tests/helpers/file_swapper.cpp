// file-swapper TARGET REPLACEMENT READY: another program of the user in a
// folder they share. Writes READY, waits (at most 60 s) for TARGET to
// appear, then renames REPLACEMENT over it the moment the system lets it.
// Prints "swapped" or "not swapped".
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4) return 2;
  CloseHandle(CreateFileA(argv[3], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  DWORD start = GetTickCount();
  while (GetTickCount() - start < 60000) {
    if (GetFileAttributesA(argv[1]) != INVALID_FILE_ATTRIBUTES &&
        MoveFileExA(argv[2], argv[1], MOVEFILE_REPLACE_EXISTING)) {
      std::printf("swapped\n");
      return 0;
    }
    Sleep(0);
  }
  std::printf("not swapped\n");
  return 1;
}
