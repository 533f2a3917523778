// The transaction pool: records taken in chunks, given back and reused.

#include "processor/transaction_pool.h"

#include "processor/state.h"

namespace orvela {

TTransaction* TransactionPool::Take() {
  if (Free == nullptr) {
    auto chunk = std::make_unique<TTransaction[]>(kChunk);
    for (int i = kChunk - 1; i >= 0; --i) {
      chunk[i].Next = Free;
      Free = &chunk[i];
    }
    Chunks.push_back(std::move(chunk));
  }
  TTransaction* t = Free;
  Free = t->Next;
  // Everything but the parameters, which stay unread until the first ASSIGN clears them.
  t->Next = t->Prev = t->RNext = t->RPrev = nullptr;
  t->CecSeq = 0;
  t->MarkTime = t->MoveTime = t->CurrentBlock = t->NextBlock = t->QueueTime = t->Priority = 0;
  t->EntryAccepted = t->Chain = t->HasParams = 0;
  t->Wait = kReady;
  t->WaitIndex = 0;
  t->Serial = NextSerial++;
  if (NextSerial == 0) NextSerial = 1;
  ++Live;
  return t;
}

void TransactionPool::Give(TTransaction* t) {
  t->Serial = 0;
  t->Next = Free;
  Free = t;
  --Live;
}

TTransaction* NewTransaction(ProcessorState& s) {
  return s.Pool.Take();
}

void FreeTransaction(ProcessorState& s, TTransaction* t) {
  s.Pool.Give(t);
}

}  // namespace orvela
