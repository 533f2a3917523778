// The transaction pool: records taken in chunks, given back and reused.

#include "processor/transaction_pool.h"

#include <new>

namespace orvela {

TTransaction* TransactionPool::Carve() {
  if (Carved == kChunk) {
    // Default-initialised: the chunk's pages are not written here.
    Chunks.push_back(std::unique_ptr<Chunk>(new Chunk));
    Carved = 0;
  }
  void* place = &Chunks.back()->Bytes[sizeof(TTransaction) * static_cast<size_t>(Carved++)];
  return new (place) TTransaction;
}

int32_t* TransactionPool::CarveParams() {
  if (ParamsCarved == kChunk) {
    ParamChunks.push_back(
        std::make_unique_for_overwrite<int32_t[]>(static_cast<size_t>(kChunk) * kParamBlock));
    ParamsCarved = 0;
  }
  return &ParamChunks.back()[static_cast<size_t>(ParamsCarved++) * kParamBlock];
}

void TransactionPool::GiveParams(int32_t* p) {
  FreeParams.push_back(p);
}

}  // namespace orvela
