#pragma once

// Where transactions come from and go back to. The life of one transaction:
//
//   created   ScheduleArrival (flow_blocks.cpp) takes a record from the pool for the next
//             arrival of a GENERATE block and puts it on the future events chain.
//   ready     AdvanceClock (event_chains.cpp) moves it to the current events chain when the
//             clock reaches its MoveTime; it joins the ready list.
//   moving    ScanCurrentEvents (scan.cpp) dispatches it to the handler of its NextBlock,
//             block after block, until a handler refuses it, delays it (ADVANCE: back on the
//             future events chain), links it on a user chain (LINK) or destroys it.
//   waiting   refused by a busy facility or a full storage, it is parked on that entity's
//             waiting list until the entity changes (event_chains.cpp).
//   freed     TERMINATE, RESET (a transaction still held in its GENERATE block) and CLEAR
//             give the record back; the next arrival reuses it with a new Serial.

#include <cstdint>
#include <memory>
#include <vector>

#include "processor/records.h"

namespace orvela {

/// Transactions come from here; a freed record goes on the free list and is reused, so
/// moving transactions never allocates.
struct TransactionPool {
  static constexpr int kChunk = 4096;
  std::vector<std::unique_ptr<TTransaction[]>> Chunks;
  TTransaction* Free = nullptr;
  uint32_t NextSerial = 1;
  int Live = 0;

  /// A record with every field but the parameters cleared, and a Serial of its own.
  TTransaction* Take() {
    if (Free == nullptr) AddChunk();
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
  void Give(TTransaction* t) {
    t->Serial = 0;
    t->Next = Free;
    Free = t;
    --Live;
  }
  /// Puts a new chunk of records on the free list.
  void AddChunk();
};

}  // namespace orvela
