// The error stops behind the inline range checks of numbers.h.

#include "processor/numbers.h"

namespace orvela {

bool IntRangeError(ProcessorState& s, int32_t& out) {
  out = 0;
  ErrorStop(s, kErrIntRange);
  return false;
}

bool CountRangeError(ProcessorState& s, int error) {
  ErrorStop(s, error);
  return false;
}

bool ClockRangeError(ProcessorState& s) {
  ErrorStop(s, kErrClockRange);
  return false;
}

}  // namespace orvela
