#include "package/lzma_decoder.h"

#include <cstdlib>

extern "C" {
#include "LzmaDec.h"
}

namespace tarnix {

namespace {

void* Allocate(void*, size_t size) { return std::malloc(size); }
void Release(void*, void* block) { std::free(block); }
ISzAlloc g_alloc = {Allocate, Release};

CLzmaDec* Dec(void* p) { return static_cast<CLzmaDec*>(p); }

}  // namespace

LzmaDecoder::~LzmaDecoder() { Release(); }

void LzmaDecoder::Release() {
  if (state_ == nullptr) return;
  LzmaDec_FreeProbs(Dec(state_), &g_alloc);
  std::free(state_);
  state_ = nullptr;
}

LzmaDecoder::Result LzmaDecoder::StartInto(const uint8_t* properties, size_t size, uint8_t* out,
                                           size_t out_size) {
  Release();
  if (size < kLzmaPropertiesSize) return kBadData;
  CLzmaProps props;
  if (LzmaProps_Decode(&props, properties, kLzmaPropertiesSize) != SZ_OK) return kBadData;
  if (props.dicSize > kMaxLzmaDictionary) return kBadData;
  state_ = std::malloc(sizeof(CLzmaDec));
  if (state_ == nullptr) return kNoMemory;
  LzmaDec_Construct(Dec(state_));
  SRes r = LzmaDec_AllocateProbs(Dec(state_), properties, kLzmaPropertiesSize, &g_alloc);
  if (r != SZ_OK) {
    std::free(state_);
    state_ = nullptr;
    return r == SZ_ERROR_MEM ? kNoMemory : kBadData;
  }
  Dec(state_)->dic = out;
  Dec(state_)->dicBufSize = out_size;
  LzmaDec_Init(Dec(state_));
  dictionary_ = props.dicSize;
  return kOk;
}

LzmaDecoder::Result LzmaDecoder::RunInto(const uint8_t* in, size_t in_size, size_t* in_used,
                                         size_t limit, size_t* made) {
  *in_used = 0;
  if (state_ == nullptr) return kBadData;
  CLzmaDec* p = Dec(state_);
  if (limit > p->dicBufSize) limit = p->dicBufSize;
  if (limit < p->dicPos) limit = p->dicPos;
  SizeT src = in_size;
  ELzmaStatus status;
  ELzmaFinishMode finish = limit == p->dicPos ? LZMA_FINISH_END : LZMA_FINISH_ANY;
  SRes r = LzmaDec_DecodeToDic(p, limit, in, &src, finish, &status);
  *in_used = src;
  *made = p->dicPos;
  if (r != SZ_OK) return kBadData;
  return status == LZMA_STATUS_FINISHED_WITH_MARK ? kEnded : kOk;
}

}  // namespace tarnix
