// The transaction pool: records taken in chunks, given back and reused.

#include "processor/transaction_pool.h"

namespace orvela {

void TransactionPool::AddChunk() {
  auto chunk = std::make_unique<TTransaction[]>(kChunk);
  for (int i = kChunk - 1; i >= 0; --i) {
    chunk[i].Next = Free;
    Free = &chunk[i];
  }
  Chunks.push_back(std::move(chunk));
}

void TransactionPool::AddParamChunk() {
  auto chunk = std::make_unique<int32_t[]>(static_cast<size_t>(kChunk) * kParamBlock);
  for (int i = kChunk - 1; i >= 0; --i)
    FreeParams.push_back(&chunk[static_cast<size_t>(i) * kParamBlock]);
  ParamChunks.push_back(std::move(chunk));
}

void TransactionPool::GiveParams(int32_t* p) {
  FreeParams.push_back(p);
}

}  // namespace orvela
