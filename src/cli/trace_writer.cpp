// The trace lines of orvela-cli.

#include "cli/trace_writer.h"

#include <nlohmann/json.hpp>
#include <utility>

namespace orvela {

TraceWriter::TraceWriter(std::function<std::string(int)> label, int64_t limit)
    : label_(std::move(label)), limit_(limit) {}

void TraceWriter::Add(const TraceEvent& e) {
  if (cut_) return;
  if (lines_ >= limit_) {
    cut_ = true;
    nlohmann::ordered_json line = {{"traceCut", true}, {"lines", lines_}};
    text_ += line.dump() + "\n";
    return;
  }
  // Ordered, so that the keys come in the documented order.
  nlohmann::ordered_json line;
  // The classic clock's times are integers, as they always were; the real clock's (extended
  // dialect) are numbers that may have a fraction.
  const auto clock = [&e](double t) {
    return e.RealClock ? nlohmann::ordered_json(t)
                       : nlohmann::ordered_json(static_cast<long long>(t));
  };
  line["relativeClock"] = clock(e.RelativeClock);
  line["absoluteClock"] = clock(e.AbsoluteClock);
  line["transaction"] = e.Transaction;
  line["block"] = e.Block;
  const std::string label = label_(e.Block);
  line["label"] = label.empty() ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(label);
  line["entered"] = e.Entered;
  line["from"] = e.From == 0 ? nlohmann::ordered_json(nullptr) : nlohmann::ordered_json(e.From);
  text_ += line.dump() + "\n";
  ++lines_;
}

}  // namespace orvela
