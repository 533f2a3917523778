// orvela-cli --series: attributes recorded over a step-through run, and their mean over
// replications.

#include "cli/series_run.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <nlohmann/json.hpp>

#include "cli/plain_run.h"
#include "cli/stop_signal.h"
#include "cli/trace_writer.h"
#include "processor/stepper.h"

namespace orvela {

namespace {

using Json = nlohmann::ordered_json;

Json NumberJson(double v) {
  if (!std::isfinite(v)) return nullptr;
  if (v == std::trunc(v) && std::fabs(v) < 9.0e15) return static_cast<int64_t>(v);
  return v;
}

Json ClockJson(double t, bool realClock) {
  return realClock ? Json(t) : Json(static_cast<long long>(t));
}

bool IsJsonPath(const std::string& path) {
  return path.size() >= 5 && path.compare(path.size() - 5, 5, ".json") == 0;
}

/// A replication's host: quiet, but it keeps the error stop's line.
class QuietHost : public Host {
 public:
  void Beep() override {}
  void ShowMessage(const std::string& text) override {
    if (std::string line = ErrorStopLine(text); !line.empty()) errorText_ = line;
  }
  const std::string& ErrorText() const { return errorText_; }

 private:
  std::string errorText_;
};

/// Steps `stepper` to its end, observing every step; a stop signal ends it in order.
void RecordRun(Stepper& stepper, SeriesRecorder& recorder) {
  recorder.Observe(stepper);
  for (;;) {
    if (StopRequested()) stepper.Stop();
    if (stepper.Step() == Pause::kFinished) break;
    recorder.Observe(stepper);
  }
  recorder.Finish(stepper);
  if (recorder.Cut()) {
    PrintError("the series was cut at " + std::to_string(recorder.Rows().size()) +
               " rows; a larger --series-step gives fewer");
  }
}

Json ProbeNames(const std::vector<SeriesProbe>& probes) {
  Json names = Json::array();
  for (const SeriesProbe& p : probes) names.push_back(p.Name);
  return names;
}

std::string SeriesJson(const LoadedModel& model, const std::string& file,
                       const std::optional<ReplicationTag>& tag, double step,
                       const std::vector<SeriesRow>& rows, const std::vector<SeriesProbe>& probes,
                       bool realClock) {
  Json out;
  out["format"] = 1;
  out["kind"] = "series";
  out["model"] = {{"file", file}, {"digest", model.Digest}};
  out["replication"] = tag ? Json{{"seed", tag->Seed}, {"number", tag->Number}} : Json(nullptr);
  out["step"] = step > 0 ? NumberJson(step) : Json(nullptr);
  out["names"] = ProbeNames(probes);
  Json list = Json::array();
  for (const SeriesRow& r : rows) {
    list.push_back({{"clock", ClockJson(r.Clock, realClock)},
                    {"name", probes[static_cast<size_t>(r.Probe)].Name},
                    {"value", NumberJson(r.Value)}});
  }
  out["rows"] = std::move(list);
  return out.dump(2) + "\n";
}

std::string MeanSeriesJson(const LoadedModel& model, const std::string& file,
                           const BatchSettings& settings, int replications, double step,
                           const std::vector<SeriesMean>& rows,
                           const std::vector<SeriesProbe>& probes, bool realClock) {
  Json out;
  out["format"] = 1;
  out["kind"] = "seriesMean";
  out["model"] = {{"file", file}, {"digest", model.Digest}};
  out["seed"] = settings.Seed;
  out["confidence"] = settings.Confidence;
  out["replications"] = replications;
  out["step"] = NumberJson(step);
  out["names"] = ProbeNames(probes);
  Json list = Json::array();
  for (const SeriesMean& r : rows) {
    list.push_back({{"clock", ClockJson(r.Clock, realClock)},
                    {"name", probes[static_cast<size_t>(r.Probe)].Name},
                    {"mean", NumberJson(r.Mean)},
                    {"low", r.Low ? NumberJson(*r.Low) : Json(nullptr)},
                    {"high", r.High ? NumberJson(*r.High) : Json(nullptr)},
                    {"n", r.N}});
  }
  out["rows"] = std::move(list);
  return out.dump(2) + "\n";
}

int WriteSeries(const RunContext& context, const std::string& text) {
  std::string error;
  if (!context.Files.Series.Commit(text, error)) {
    PrintError(error);
    return kExitFailure;
  }
  return kExitClean;
}

int SingleSeries(const RunContext& context, LoadedModel& model, const ModelImage& image,
                 const std::vector<SeriesProbe>& probes) {
  CliHost host = ModeHost(context);
  const BatchSettings& settings = context.Settings;
  std::optional<ReplicationTag> tag;
  std::optional<StreamKey> key;
  if (settings.Only) {
    tag = ReplicationTag{settings.Seed, *settings.Only, settings.Confidence};
    key = StreamKey{settings.Seed, static_cast<uint32_t>(*settings.Only)};
  }
  SimulationOutput run;
  Stepper stepper(image, model.ProcessorMessages, host, run, key ? &*key : nullptr);
  TraceWriter writer([&stepper](int block) { return stepper.BlockLabel(block); },
                     context.TraceLimit);
  if (context.Given.trace) stepper.SetTrace([&writer](const TraceEvent& e) { writer.Add(e); });
  SeriesRecorder recorder(probes, context.SeriesStep);
  RecordRun(stepper, recorder);
  const std::string& path = *context.Given.seriesOut;
  const std::string text = IsJsonPath(path)
                               ? SeriesJson(model, context.Given.inputs[0], tag, context.SeriesStep,
                                            recorder.Rows(), probes, recorder.RealClock())
                               : SeriesCsv(recorder.Rows(), probes, recorder.RealClock());
  const int status = WriteRunOutputs(context, model, run, tag, host.ErrorText(),
                                     context.Given.trace ? writer.Text() : std::string());
  if (WriteSeries(context, text) != kExitClean) return kExitFailure;
  return status;
}

int MeanSeriesRun(const RunContext& context, LoadedModel& model, const ModelImage& image,
                  const std::vector<SeriesProbe>& probes) {
  const BatchSettings& settings = context.Settings;
  std::vector<std::vector<SeriesRow>> runs;
  std::vector<std::vector<NumericStatistic>> statistics;  // only these of each run are kept
  SummaryReport report;
  report.Digest = model.Digest;
  report.Seed = settings.Seed;
  report.Confidence = settings.Confidence;
  bool realClock = false;
  bool cancelled = false;
  for (int r = 0; r < settings.Replications; ++r) {
    if (StopRequested()) {
      cancelled = true;
      break;
    }
    QuietHost host;
    SimulationOutput run;
    const StreamKey key{settings.Seed, static_cast<uint32_t>(r)};
    Stepper stepper(image, model.ProcessorMessages, host, run, &key);
    SeriesRecorder recorder(probes, context.SeriesStep);
    RecordRun(stepper, recorder);
    if (run.Cancelled) {
      cancelled = true;
      break;
    }
    realClock = recorder.RealClock();
    report.Replications.push_back(r);
    if (run.ErrorNumber != 0) {
      report.ErrorStops.push_back({r, run.ErrorNumber, host.ErrorText()});
      continue;
    }
    runs.push_back(recorder.Rows());
    statistics.push_back(std::move(run.Statistics));
  }
  std::vector<const std::vector<NumericStatistic>*> lists;
  for (const auto& list : statistics) lists.push_back(&list);
  if (!lists.empty()) report.Summary = SummarizeRuns(lists, settings.Confidence);
  if (context.Given.joint) MakeJoint(report);
  ReportErrorStops(report);
  if (cancelled) {
    PrintError("stopped by " + StopSignalName() + "; the series and the summary hold the " +
               std::to_string(report.Replications.size()) + " replications finished");
  }
  const std::vector<SeriesMean> means = MeanSeries(runs, probes.size(), settings.Confidence);
  const std::string& path = *context.Given.seriesOut;
  const std::string text =
      IsJsonPath(path)
          ? MeanSeriesJson(model, context.Given.inputs[0], settings, static_cast<int>(runs.size()),
                           context.SeriesStep, means, probes, realClock)
          : MeanSeriesCsv(means, probes, realClock);
  if (WriteSeries(context, text) != kExitClean) return kExitFailure;
  const int status = cancelled || !report.ErrorStops.empty() ? kExitStopped : kExitClean;
  return WriteSummary(report, !context.StdoutClaimed, context.Files, status);
}

}  // namespace

int SeriesRun(const RunContext& context) {
  CliHost loadHost = ModeHost(context);
  LoadedModel model;
  if (const auto status = LoadModel(context, loadHost, model)) return *status;
  // The probes' expressions go into a copy of the image: the model itself stays as assembled.
  ModelImage image = model.Image;
  std::vector<SeriesProbe> probes;
  std::string error;
  if (!ReadSeriesProbes(image, SplitSeriesNames(*context.Given.series), probes, error)) {
    PrintError("option '--series': " + error);
    std::fputs("Try 'orvela-cli --help' for more information.\n", stderr);
    return kExitFailure;
  }
  if (context.Given.replications) return MeanSeriesRun(context, model, image, probes);
  return SingleSeries(context, model, image, probes);
}

}  // namespace orvela
