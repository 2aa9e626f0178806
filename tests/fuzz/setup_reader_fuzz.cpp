// inspect and verify read setup files from anywhere: the reader of chunks,
// file lists, texts and solid blocks must end in a result or an error for
// any bytes.
#include <unistd.h>

#include <cstdio>
#include <string>

#include "tarnix_pack/inspect.h"
#include "tarnix_pack/item_check.h"
#include "tarnix_pack/setup_reader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  static std::string path = [] {
    char name[] = "/tmp/fuzz-setup-XXXXXX";
    close(mkstemp(name));
    return std::string(name);
  }();
  // The signature is searched for from offset 1020 on: give the input a
  // program's worth of room in front, then the signature it would start with.
  std::string file(1020, '\0');
  file += std::string("\x77\x77\x67\x54\x29\x48", 6);
  file.append(reinterpret_cast<const char*>(data), size);
  FILE* f = std::fopen(path.c_str(), "wb");
  if (!f) return 0;
  std::fwrite(file.data(), 1, file.size(), f);
  std::fclose(f);
  // verify as a whole: its solid blocks too, decoded on its threads.
  static FILE* sink = std::fopen("/dev/null", "w");
  tarnix_pack::VerifySetup(path, sink, sink);
  tarnix_pack::SetupPackage package;
  std::string error;
  if (!tarnix_pack::ReadSetupPackage(path, &package, &error)) return 0;
  tarnix_pack::DataStream stream(package);
  for (const auto& l : package.languages) {
    for (int g = 0; g < 11; ++g) tarnix_pack::LanguageText(l.block, g, 0);
    for (const auto& item : l.items) {
      tarnix_pack::ItemCheck check;
      std::string volume;
      tarnix_pack::DecodeItem(stream, item, &check, &volume, &error);
    }
  }
  return 0;
}
