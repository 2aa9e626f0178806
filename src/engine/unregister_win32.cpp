// Undoing a component's registration: the uninstaller's and a rollback's.
#include <windows.h>
#include <oleauto.h>

#include <cstring>

#include "common/system_library.h"
#include "common/text.h"
#include "common/win32_handles.h"
#include "engine/installation.h"

namespace tarnix {

namespace {

bool EndsWith(const char* path, const char* ending) {
  size_t n = std::strlen(path), e = std::strlen(ending);
  return n > e && EqualsNoCase(path + n - e, ending);
}

void UnregisterTypeLibrary(const char* path) {
  using LoadTypeLibExFn = HRESULT(WINAPI*)(LPCOLESTR, REGKIND, ITypeLib**);
  using UnRegisterTypeLibFn = HRESULT(WINAPI*)(REFGUID, WORD, WORD, LCID, SYSKIND);
  UniqueModule oleaut(LoadSystemLibrary("oleaut32.dll"));
  auto load = LookUpFunction<LoadTypeLibExFn>(oleaut.get(), "LoadTypeLibEx");
  auto unregister = LookUpFunction<UnRegisterTypeLibFn>(oleaut.get(), "UnRegisterTypeLib");
  if (load == nullptr || unregister == nullptr) return;
  WCHAR wide[kPathCapacity];
  if (MultiByteToWideChar(CP_ACP, 0, path, -1, wide, kPathCapacity) == 0) return;
  ITypeLib* library = nullptr;
  if (FAILED(load(wide, REGKIND_NONE, &library)) || library == nullptr) return;
  TLIBATTR* attributes = nullptr;
  if (SUCCEEDED(library->GetLibAttr(&attributes)) && attributes != nullptr) {
    unregister(attributes->guid, attributes->wMajorVerNum, attributes->wMinorVerNum, attributes->lcid,
               attributes->syskind);
    library->ReleaseTLibAttr(attributes);
  }
  library->Release();
}

}  // namespace

// A .reg file's import cannot be undone from the file: the keys it wrote are
// the RegistryList's to name.
void UnregisterComponent(const char* path) {
  if (EndsWith(path, ".reg")) return;
  if (EndsWith(path, ".tlb")) {
    UnregisterTypeLibrary(path);
    return;
  }
  if (GetFileAttributesA(path) == INVALID_FILE_ATTRIBUTES) return;
  UniqueModule server(LoadLibraryBesideItself(path));
  using EntryFn = HRESULT(STDAPICALLTYPE*)();
  if (auto entry = LookUpFunction<EntryFn>(server.get(), "DllUnregisterServer")) entry();
}

}  // namespace tarnix
