#pragma once

// The processor's arithmetic: rounding, and the conversions and sums that stop the run when
// a value leaves the int range. The checks are inline; their error stops are not.

#include <cmath>
#include <cstdint>

#include "processor/error_stop.h"
#include "processor/state.h"

namespace orvela {

/// Round to nearest, an exact half to the even neighbour: std::nearbyint under the default
/// rounding mode, done inline because the library call sits on the path of every ADVANCE
/// and entity lookup. Adding and taking away 2^52 leaves no fraction bits, so the addition
/// itself rounds; from 2^52 up every double is already whole (and NaN and the infinities
/// fall through unchanged).
inline double RoundHalfEven(double x) {
  constexpr double kTwo52 = 4503599627370496.0;
  const double a = std::fabs(x);
  if (!(a < kTwo52)) return x;
  return std::copysign((a + kTwo52) - kTwo52, x);
}

/// Stops the run with error 44 (a value needed as an int lies outside the int range).
bool IntRangeError(ProcessorState& s, int32_t& out);
/// Stops the run with `error` (AddChecked's slow path).
bool CountRangeError(ProcessorState& s, int error);
/// Stops the run with error 48 (ClockTime's slow path).
bool ClockRangeError(ProcessorState& s);

/// Trunc(x) into an int; outside the int range (or NaN) stops the run with error 44.
inline bool TruncToInt(ProcessorState& s, double x, int32_t& out) {
  // Comparing before converting keeps the conversion defined; NaN fails both tests.
  if (x > -2147483649.0 && x < 2147483648.0) {
    out = static_cast<int32_t>(x);
    return true;
  }
  return IntRangeError(s, out);
}
/// Round(x) into an int; outside the int range stops the run with error 44.
inline bool RoundToInt(ProcessorState& s, double x, int32_t& out) {
  const double r = RoundHalfEven(x);
  if (r >= -2147483648.0 && r <= 2147483647.0) {
    out = static_cast<int32_t>(r);
    return true;
  }
  return IntRangeError(s, out);
}
/// a + b into `target`, or error `error` when the sum leaves the int range.
inline bool AddChecked(ProcessorState& s, int32_t& target, int64_t delta,
                       int error = kErrCountRange) {
  const int64_t sum = static_cast<int64_t>(target) + delta;
  if (sum < INT32_MIN || sum > INT32_MAX) return CountRangeError(s, error);
  target = static_cast<int32_t>(sum);
  return true;
}
/// One more in a count kept as an int, or error `error` when it would overflow.
inline bool CountOne(ProcessorState& s, int32_t& count, int error = kErrCountRange) {
  if (count == INT32_MAX) return CountRangeError(s, error);
  ++count;
  return true;
}
/// Whether time t lies in the clock's range, the int range (in both dialects).
inline bool InClockRange(TTime t) {
  return __builtin_expect(t >= -2147483648.0 && t <= 2147483647.0, 1);
}
/// A new time on the relative clock; false (after error 48) when it leaves the int range.
inline bool ClockTime(ProcessorState& s, TTime t, TTime& out) {
  if (!InClockRange(t)) return ClockRangeError(s);
  out = t;
  return true;
}

}  // namespace orvela
