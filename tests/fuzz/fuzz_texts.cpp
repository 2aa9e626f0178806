// Text lookup over an arbitrary LanguageBlock, checked or not.
#include "fuzz_host.h"
#include "package/language_texts.h"
#include "package/package_loader.h"

using namespace tarnix;

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  ByteView block{data, size};
  (void)CheckLanguageBlock(block);
  for (int g = -1; g < 11; ++g)
    for (int i = 0; i < 70000; i += (i < 40 ? 1 : 9000)) (void)TextOfBlock(block, g, i);
  for (uint32_t field : language::kTextFields) (void)LanguageField(block, field);
  return 0;
}
