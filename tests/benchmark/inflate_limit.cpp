// inflate-limit SETUPFILE FOLDER: the limit for the installation's
// throughput. Loads the FileList with the real loader, then does nothing but
// decode each item's packed stream into FOLDER\<item name> with the same
// buffer sizes as the installer (8192 bytes in, 12288 bytes out). The files
// go into the same folders as the installation's, since under Wine the cost
// of creating a file grows with the number of files in its folder. Prints
// the bytes written and the seconds the decoding took.
#include <windows.h>
#include <bzlib.h>
#include <zlib.h>

#include <cstdio>
#include <vector>

#include "common/win32_host.h"
#include "package/file_list.h"
#include "package/package_loader.h"

using namespace tarnix;

namespace {

constexpr size_t kIn = 8192, kOut = 12288;

uint64_t DecodeOne(HANDLE in, uint32_t packed, HANDLE out, std::vector<uint8_t>& ib, std::vector<uint8_t>& ob) {
  DWORD got = 0;
  uint8_t method = 0;
  ReadFile(in, &method, 1, &got, nullptr);
  size_t n = packed - 1;
  uint64_t total = 0;
  z_stream zs{};
  bz_stream bs{};
  if (method == 1) inflateInit(&zs); else BZ2_bzDecompressInit(&bs, 0, 0);
  bool ended = false;
  while (n > 0 && !ended) {
    size_t m = n < kIn ? n : kIn;
    n -= m;
    ReadFile(in, ib.data(), static_cast<DWORD>(m), &got, nullptr);
    if (method == 1) {
      zs.next_in = ib.data();
      zs.avail_in = static_cast<uInt>(m);
      do {
        zs.next_out = ob.data();
        zs.avail_out = kOut;
        int r = inflate(&zs, Z_NO_FLUSH);
        size_t produced = kOut - zs.avail_out;
        DWORD put;
        WriteFile(out, ob.data(), static_cast<DWORD>(produced), &put, nullptr);
        total += produced;
        if (r == Z_STREAM_END) ended = true;
        if (r != Z_OK && r != Z_STREAM_END) break;
      } while (!ended && (zs.avail_in > 0 || zs.avail_out == 0));
    } else {
      bs.next_in = reinterpret_cast<char*>(ib.data());
      bs.avail_in = static_cast<unsigned>(m);
      do {
        bs.next_out = reinterpret_cast<char*>(ob.data());
        bs.avail_out = kOut;
        int r = BZ2_bzDecompress(&bs);
        size_t produced = kOut - bs.avail_out;
        DWORD put;
        WriteFile(out, ob.data(), static_cast<DWORD>(produced), &put, nullptr);
        total += produced;
        if (r == BZ_STREAM_END) ended = true;
        if (r != BZ_OK && r != BZ_STREAM_END) break;
      } while (!ended && (bs.avail_in > 0 || bs.avail_out == 0));
    }
  }
  if (method == 1) inflateEnd(&zs); else BZ2_bzDecompressEnd(&bs);
  return total;
}

// Creates the folders of PATH up to its last backslash.
void CreateParents(char* path) {
  for (char* p = path; *p; ++p) {
    if (*p != '\\' || p == path || p[-1] == ':') continue;
    *p = '\0';
    CreateDirectoryA(path, nullptr);
    *p = '\\';
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) return 2;
  Win32Host host;
  auto* s = new SetupState;
  s->host = &host;
  GetFullPathNameA(argv[1], sizeof s->setup_path, s->setup_path, nullptr);
  if (!LoadPackage(*s)) return 1;
  HANDLE in = CreateFileA(s->setup_path, GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr);
  std::vector<uint8_t> ib(kIn), ob(kOut);
  LARGE_INTEGER f, t0, t1;
  QueryPerformanceFrequency(&f);
  QueryPerformanceCounter(&t0);
  uint64_t total = 0;
  FileItem it = FirstFileItem(*s);
  for (uint32_t i = 0; i < s->item_count && it.valid(); ++i, it = NextFileItem(it)) {
    if (it.packed_size() == 0) continue;
    LARGE_INTEGER at;
    at.QuadPart = int64_t{s->stream.data_position} + 4 + it.data_offset();
    SetFilePointerEx(in, at, nullptr, FILE_BEGIN);
    char name[MAX_PATH];
    std::snprintf(name, sizeof name, "%s\\%s", argv[2], FileItemString(it, item::kName));
    HANDLE out = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    if (out == INVALID_HANDLE_VALUE) {  // its folder is new
      CreateParents(name);
      out = CreateFileA(name, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr);
    }
    total += DecodeOne(in, it.packed_size(), out, ib, ob);
    CloseHandle(out);
  }
  QueryPerformanceCounter(&t1);
  std::printf("bytes: %llu seconds: %.3f\n", static_cast<unsigned long long>(total),
              double(t1.QuadPart - t0.QuadPart) / double(f.QuadPart));
  CloseHandle(in);
  FreePackage(*s);
  return 0;
}
