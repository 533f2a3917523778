// Time series as CSV, and their mean over replications.

#include "replications/series_mean.h"

#include <algorithm>
#include <charconv>
#include <cmath>

#include "common/csv_field.h"
#include "replications/summary.h"

namespace orvela {

namespace {

std::string ClockText(double t, bool realClock) {
  return realClock ? ExactNumber(t) : std::to_string(static_cast<long long>(t));
}

}  // namespace

std::string ExactNumber(double v) {
  if (std::isnan(v)) return "";
  char buf[40];
  const auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v);
  return ec == std::errc() ? std::string(buf, end) : std::to_string(v);
}

std::vector<SeriesMean> MeanSeries(const std::vector<std::vector<SeriesRow>>& runs, size_t probes,
                                   double confidence) {
  // Each run's rows come sample by sample, every probe in order: row i is sample
  // i / probes of probe i % probes, at the same time in every run.
  size_t longest = 0;
  for (const auto& rows : runs) longest = std::max(longest, rows.size());
  std::vector<SeriesMean> out;
  std::vector<double> values;
  for (size_t i = 0; i < longest; ++i) {
    values.clear();
    double clock = 0;
    for (const auto& rows : runs) {
      if (i >= rows.size()) continue;
      values.push_back(rows[i].Value);
      clock = rows[i].Clock;
    }
    SeriesMean m;
    m.Clock = clock;
    m.Probe = static_cast<int>(probes == 0 ? 0 : i % probes);
    m.N = static_cast<int>(values.size());
    double sum = 0;
    for (const double v : values) sum += v;
    m.Mean = sum / m.N;
    if (m.N > 1) {
      double squares = 0;
      for (const double v : values) squares += (v - m.Mean) * (v - m.Mean);
      const double sd = std::sqrt(squares / (m.N - 1));
      const double half = StudentT(confidence, m.N - 1) * sd / std::sqrt(m.N);
      m.Low = m.Mean - half;
      m.High = m.Mean + half;
    }
    out.push_back(m);
  }
  return out;
}

std::string SeriesCsv(const std::vector<SeriesRow>& rows, const std::vector<SeriesProbe>& probes,
                      bool realClock) {
  std::string out = "clock,name,value\n";
  for (const SeriesRow& r : rows) {
    out += ClockText(r.Clock, realClock) + "," +
           CsvField(probes[static_cast<size_t>(r.Probe)].Name) + "," + ExactNumber(r.Value) + "\n";
  }
  return out;
}

std::string MeanSeriesCsv(const std::vector<SeriesMean>& rows,
                          const std::vector<SeriesProbe>& probes, bool realClock) {
  std::string out = "clock,name,mean,low,high,n\n";
  for (const SeriesMean& r : rows) {
    out += ClockText(r.Clock, realClock) + "," +
           CsvField(probes[static_cast<size_t>(r.Probe)].Name) + "," + ExactNumber(r.Mean) + "," +
           (r.Low ? ExactNumber(*r.Low) : "") + "," + (r.High ? ExactNumber(*r.High) : "") + "," +
           std::to_string(r.N) + "\n";
  }
  return out;
}

}  // namespace orvela
