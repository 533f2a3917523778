#pragma once

// The entity tables: setting them up for a run, enlarging them on demand, and building the
// block records from the image.

#include <new>
#include <string>

#include "processor/error_stop.h"
#include "processor/numbers.h"
#include "processor/state.h"

namespace orvela {

void InitialiseProcessor(ProcessorState& s, const ModelImage& image, Host& host,
                         const MessageFile& messages, SimulationOutput& output);
/// Enlarges by 10%; on exhausted memory stops with the table's error and returns false.
template <class T>
bool EnlargeTable(ProcessorState& s, EntityTable<T>& table);
/// The enlargement rule, then a range check: false (after error 43) when n is below 0 or
/// still beyond the table.
template <class T>
bool PrepareEntity(ProcessorState& s, EntityTable<T>& table, int n);
void DecodeOperand(const TStatementOperand& source, TOperand& target);
void CreateBlock(ProcessorState& s, int n);
/// Decodes the block table into Steps; done at every START, after the blocks are defined.
void DecodeBlocks(ProcessorState& s);

/// An entity number above this enlarges the table before it is used.
template <class T>
double EnlargementThreshold(const EntityTable<T>& table) {
  return RoundHalfEven(0.9 * table.Capacity());
}

template <class T>
bool EnlargeTable(ProcessorState& s, EntityTable<T>& table) {
  const int capacity = table.Capacity();
  const int enlarged = static_cast<int>(RoundHalfEven(1.1 * capacity));
  try {
    table.Slots.resize(static_cast<size_t>(enlarged) + 1);
  } catch (const std::bad_alloc&) {
    ErrorStop(s, table.ErrorNumber);
    return false;
  }
  return true;
}

template <class T>
bool PrepareEntity(ProcessorState& s, EntityTable<T>& table, int n) {
  if (n > EnlargementThreshold(table) && !EnlargeTable(s, table)) return false;
  if (n < 0 || n > table.Capacity()) {
    ErrorStop(s, kErrEntityRange);
    return false;
  }
  return true;
}

}  // namespace orvela
