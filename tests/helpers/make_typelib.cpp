// make-typelib PATH: writes a type library with no types and a fixed
// identity ({6D5C3E0A-7B21-4F3A-9C64-2E51A0B7D9F1} 1.0), for scenarios that
// check its registration.
#include <windows.h>
#include <oleauto.h>

int wmain(int argc, wchar_t** argv) {
  if (argc != 2) return 2;
  static const GUID kLibrary = {0x6d5c3e0a, 0x7b21, 0x4f3a, {0x9c, 0x64, 0x2e, 0x51, 0xa0, 0xb7, 0xd9, 0xf1}};
  ICreateTypeLib2* lib = nullptr;
  if (FAILED(CreateTypeLib2(SYS_WIN32, argv[1], &lib))) return 1;
  lib->SetGuid(kLibrary);
  lib->SetName(const_cast<LPOLESTR>(L"TarnixProbe"));
  lib->SetVersion(1, 0);
  lib->SetLcid(0);
  HRESULT hr = lib->SaveAllChanges();
  lib->Release();
  return FAILED(hr) ? 1 : 0;
}
