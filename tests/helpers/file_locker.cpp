// file-locker PATH READY STOP [exclusive]: holds PATH open the way a running
// program holds its image (others may read, nobody may write or delete), or
// with no sharing at all; writes READY and lets go when STOP exists (at most
// 120 s).
#include <windows.h>

#include <cstdio>

int main(int argc, char** argv) {
  if (argc != 4 && argc != 5) return 2;
  DWORD share = argc == 5 ? 0 : FILE_SHARE_READ;
  HANDLE h = CreateFileA(argv[1], GENERIC_READ, share, nullptr, OPEN_EXISTING, 0, nullptr);
  if (h == INVALID_HANDLE_VALUE) {
    std::printf("cannot lock %s\n", argv[1]);
    return 1;
  }
  CloseHandle(CreateFileA(argv[2], GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr));
  for (int i = 0; i < 1200 && GetFileAttributesA(argv[3]) == INVALID_FILE_ATTRIBUTES; ++i) Sleep(100);
  CloseHandle(h);
  return 0;
}
