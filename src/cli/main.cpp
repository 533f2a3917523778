// orvela-cli: assembles and simulates one GPSS model without windows and writes its listing,
// standard report and JSON; runs batches of replications and summarises them, also from the
// files of single replications. Exit status: 0 clean run, 1 assembler errors, 2 error stop or
// stopped by a signal, 3 bad usage or a file that cannot be read or written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <cstring>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "cli/cli_host.h"
#include "cli/model_source.h"
#include "cli/output_file.h"
#include "cli/results_json.h"
#include "cli/stop_signal.h"
#include "cli/trace_writer.h"
#include "common/data_folder.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "processor/processor.h"
#include "processor/stepper.h"
#include "replications/batch.h"

namespace orvela {
namespace {

constexpr const char* kVersion = ORVELA_VERSION;  // the project version, from CMake

enum ExitStatus { kExitClean = 0, kExitModelErrors = 1, kExitStopped = 2, kExitFailure = 3 };

void PrintError(const std::string& text) {
  std::string line = "orvela-cli: " + text + "\n";
  std::fputs(line.c_str(), stderr);
}

/// The folder of this executable, symlinks resolved.
std::string ProgramFolder(const char* argv0) {
  std::vector<char> buf(4096);
  ssize_t n = ::readlink("/proc/self/exe", buf.data(), buf.size() - 1);
  std::string exe = n > 0 ? std::string(buf.data(), static_cast<size_t>(n)) : argv0;
  size_t slash = exe.rfind('/');
  if (slash == std::string::npos) return "";  // the current directory
  return slash == 0 ? "/" : exe.substr(0, slash);
}

struct Options {
  std::optional<std::string> listing;
  std::optional<std::string> report;
  std::optional<std::string> json;
  std::optional<std::string> csv;
  std::optional<std::string> replications;
  std::optional<std::string> replication;
  std::optional<std::string> seed;
  std::optional<std::string> jobs;
  std::optional<std::string> confidence;
  std::optional<std::string> trace;
  std::optional<std::string> traceLimit;
  std::optional<std::string> dialect;
  std::optional<std::string> start;
  std::vector<std::string> inputs;  ///< the model, or with --summarize the replication files
  bool summarize = false;
  bool help = false;
  bool version = false;
};

/// The options that take a value; a new one is a row here (and its line in kUsage).
struct ValueOption {
  const char* Name;
  const char* Needs;  ///< for "option '--x' needs ..."
  std::optional<std::string> Options::*Slot;
};
constexpr ValueOption kValueOptions[] = {
    {"--listing", "a file name", &Options::listing},
    {"--report", "a file name", &Options::report},
    {"--json", "a file name", &Options::json},
    {"--csv", "a file name", &Options::csv},
    {"--replications", "a number", &Options::replications},
    {"--replication", "a number", &Options::replication},
    {"--seed", "a number", &Options::seed},
    {"--jobs", "a number", &Options::jobs},
    {"--confidence", "a number", &Options::confidence},
    {"--trace", "a file name", &Options::trace},
    {"--trace-limit", "a number", &Options::traceLimit},
    {"--dialect", "classic or extended", &Options::dialect},
    {"--start", "a number", &Options::start},
};

constexpr const char* kUsage =
    "Usage: orvela-cli [options] MODEL.gps\n"
    "       orvela-cli --summarize [--json FILE] [--csv FILE] REPLICATION.json...\n"
    "Assembles and simulates a GPSS model and writes its standard report.\n"
    "\n"
    "Options:\n"
    "  --listing FILE      write the assembler listing to FILE\n"
    "  --report FILE       write the report to FILE (default: standard output)\n"
    "  --json FILE         write the run (clocks, entities with their statistics, result\n"
    "                      tables) or a batch's summary as JSON to FILE\n"
    "  --replications N    run replications 0..N-1 with independent random streams and\n"
    "                      write the summary of every statistic (default: standard output)\n"
    "  --replication K     run replication K alone, as a plain run; its --json file is\n"
    "                      what --summarize reads\n"
    "  --seed S            the experiment seed, 0..4294967295 (default 1)\n"
    "  --jobs J            run replications on J threads (default: the number of cores)\n"
    "  --confidence C      the confidence level of the intervals (default 0.95)\n"
    "  --csv FILE          write the summary as CSV to FILE\n"
    "  --trace FILE        write every block entry attempt to FILE, one JSON line each\n"
    "  --trace-limit N     at most N trace lines (default 1000000); a last line says the\n"
    "                      trace was cut\n"
    "  --dialect D         read the model as classic (the default) or extended GPSS:\n"
    "                      free cards, open names, real time (see the README)\n"
    "  --start N           run an extended model that has no START as if START N\n"
    "                      followed it (N from 1 to 2147483647)\n"
    "  --summarize         summarise the JSON files of single replications instead of\n"
    "                      running a model: the same output as --replications\n"
    "  -h, --help          show this help and exit\n"
    "  --version           show the version and exit\n"
    "\n"
    "FILE \"-\" is standard output; when an option names it, the report goes there only\n"
    "if --report says so. MODEL \"-\" is read from standard input. Error stops and the\n"
    "final message go to standard error. Files are replaced only once they are complete.\n"
    "\n"
    "Exit status: 0 clean run, 1 the model has assembler errors (the listing goes to\n"
    "standard output unless --listing names a file), 2 error stop or stopped by\n"
    "SIGINT/SIGTERM (the report sections finished so far are written; in a batch, a\n"
    "replication ended by an error stop, or the summary of the replications finished),\n"
    "3 bad usage, a file that cannot be read or written, or replication files that do not\n"
    "belong together.\n";

bool UsageError(const std::string& text) {
  PrintError(text);
  std::fputs("Try 'orvela-cli --help' for more information.\n", stderr);
  return false;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  bool optionsEnded = false;
  for (int i = 1; i < argc; ++i) {
    std::string arg = argv[i];
    if (!optionsEnded && arg == "--") {
      optionsEnded = true;
      continue;
    }
    if (!optionsEnded && arg.size() > 1 && arg[0] == '-') {
      if (arg == "-h" || arg == "--help") {
        options.help = true;
        continue;
      }
      if (arg == "--version") {
        options.version = true;
        continue;
      }
      if (arg == "--summarize") {
        options.summarize = true;
        continue;
      }
      std::string name = arg;
      std::optional<std::string> value;
      if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      const ValueOption* option = nullptr;
      for (const ValueOption& o : kValueOptions)
        if (name == o.Name) option = &o;
      if (!option) return UsageError("unknown option '" + arg + "'");
      const std::string needs = "option '" + name + "' needs " + option->Needs;
      if (!value) {
        if (i + 1 >= argc) return UsageError(needs);
        value = argv[++i];
      }
      if (value->empty()) return UsageError(needs);
      std::optional<std::string>& slot = options.*(option->Slot);
      if (slot.has_value()) return UsageError("option '" + name + "' given twice");
      slot = *value;
      continue;
    }
    if (arg.empty()) {
      return UsageError(options.summarize ? "a replication file name is empty"
                                          : "the model file name is empty");
    }
    options.inputs.push_back(arg);
  }
  if (options.help || options.version) return true;
  if (options.summarize) {
    if (options.inputs.empty()) return UsageError("no replication files given");
    return true;
  }
  if (options.inputs.size() > 1)
    return UsageError("only one model file can be run, got '" + options.inputs[1] + "' too");
  if (options.inputs.empty()) return UsageError("no model file given");
  return true;
}

/// A whole number in [lo, hi], or nothing.
std::optional<int64_t> WholeNumber(const std::string& text, int64_t lo, int64_t hi) {
  int64_t v = 0;
  const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
  if (ec != std::errc() || end != text.data() + text.size() || v < lo || v > hi)
    return std::nullopt;
  return v;
}

/// The batch settings the options ask for; false after a usage error.
bool ReadBatchOptions(const Options& o, BatchSettings& settings) {
  struct Rule {
    const std::optional<std::string>& Value;
    const char* Name;
    bool Allowed;
    const char* Why;
  };
  if (o.summarize) {
    for (const auto& [value, name] :
         {std::pair{&o.replications, "--replications"}, std::pair{&o.replication, "--replication"},
          std::pair{&o.seed, "--seed"}, std::pair{&o.jobs, "--jobs"},
          std::pair{&o.confidence, "--confidence"}, std::pair{&o.listing, "--listing"},
          std::pair{&o.report, "--report"}, std::pair{&o.dialect, "--dialect"},
          std::pair{&o.start, "--start"}}) {
      if (*value)
        return UsageError(std::string("option '") + name + "' cannot be used with --summarize");
    }
    return true;
  }
  const bool batch = o.replications.has_value();
  const bool single = o.replication.has_value();
  const Rule rules[] = {
      {o.replication, "--replication", !batch, "cannot be used with --replications"},
      {o.seed, "--seed", batch || single, "needs --replications or --replication"},
      {o.jobs, "--jobs", batch, "needs --replications"},
      {o.confidence, "--confidence", batch || single, "needs --replications or --replication"},
      {o.csv, "--csv", batch || o.summarize, "needs --replications or --summarize"},
      {o.report, "--report", !batch, "needs a single run (--replication K for one)"},
  };
  for (const Rule& r : rules) {
    if (r.Value && !r.Allowed) return UsageError(std::string("option '") + r.Name + "' " + r.Why);
  }
  // The whole-number options, each read into its setting when given.
  struct Whole {
    const std::optional<std::string>& Value;
    const char* Name;
    int64_t Lo, Hi;
    std::function<void(int64_t)> Set;
  };
  const Whole wholes[] = {
      {o.replications, "--replications", 1, 1000000,
       [&](int64_t v) { settings.Replications = static_cast<int>(v); }},
      {o.replication, "--replication", 0, 2147483647,
       [&](int64_t v) { settings.Only = static_cast<int>(v); }},
      {o.seed, "--seed", 0, 4294967295LL,
       [&](int64_t v) { settings.Seed = static_cast<uint32_t>(v); }},
      {o.jobs, "--jobs", 1, 1024, [&](int64_t v) { settings.Jobs = static_cast<int>(v); }},
  };
  for (const Whole& w : wholes) {
    if (!w.Value) continue;
    const auto v = WholeNumber(*w.Value, w.Lo, w.Hi);
    if (!v) {
      return UsageError(std::string("option '") + w.Name + "' needs a whole number from " +
                        std::to_string(w.Lo) + " to " + std::to_string(w.Hi));
    }
    w.Set(*v);
  }
  if (o.confidence) {
    double c = 0;
    const std::string& t = *o.confidence;
    const auto [end, ec] = std::from_chars(t.data(), t.data() + t.size(), c);
    if (ec != std::errc() || end != t.data() + t.size() || !(c > 0 && c < 1))
      return UsageError("option '--confidence' needs a number between 0 and 1, such as 0.95");
    settings.Confidence = c;
  }
  return true;
}

/// Runs the model step by step so that every entry attempt reaches the trace.
void RunTraced(const ModelImage& image, const MessageFile& messages, Host& host,
               SimulationOutput& run, int64_t limit, std::string& traceText) {
  Stepper stepper(image, messages, host, run);
  TraceWriter writer([&stepper](int block) { return stepper.BlockLabel(block); }, limit);
  stepper.SetTrace([&writer](const TraceEvent& e) { writer.Add(e); });
  stepper.RunToEnd();
  traceText = writer.Text();
}

/// The observer of a command-line batch: a stop signal ends it in order.
class SignalObserver : public BatchObserver {
 public:
  bool KeepGoing() override { return !StopRequested(); }
};

void ReportErrorStops(const SummaryReport& report) {
  for (const auto& e : report.ErrorStops) {
    PrintError("replication " + std::to_string(e.Replication) + " ended in error stop " +
               std::to_string(e.ErrorNumber) + ": " + e.Text);
  }
}

/// Writes a summary's outputs; the exit status.
int WriteSummary(const SummaryReport& report, bool toStdout, OutputFile& jsonFile,
                 OutputFile& csvFile, int status) {
  std::string error;
  bool writeFailed = false;
  if (toStdout && !WriteStdout(SummaryText(report), error)) {
    PrintError(error);
    writeFailed = true;
  }
  if (!jsonFile.Path().empty() && !jsonFile.Commit(SummaryJson(report), error)) {
    PrintError(error);
    writeFailed = true;
  }
  if (!csvFile.Path().empty() && !csvFile.Commit(SummaryCsv(report), error)) {
    PrintError(error);
    writeFailed = true;
  }
  return writeFailed ? kExitFailure : status;
}

// A closed standard stream would let the next open file take its number, and the report
// would land in a temporary file. Reopened read-only, a write to it fails and is reported.
void GuardStandardStreams() {
  for (int fd = 0; fd <= 2; ++fd) {
    if (::fcntl(fd, F_GETFD) < 0 && errno == EBADF) {
      int nul = ::open("/dev/null", O_RDONLY);
      if (nul >= 0 && nul != fd) {
        ::dup2(nul, fd);
        ::close(nul);
      }
    }
  }
}

bool ReadTextFile(const std::string& path, std::string& text, std::string& error) {
  std::ifstream in(path, std::ios::binary);
  std::ostringstream buf;
  if (in) buf << in.rdbuf();
  if (!in || in.bad()) {
    error = "cannot read '" + path + "': " + std::strerror(errno);
    return false;
  }
  text = buf.str();
  return true;
}

/// --summarize: the summary of replication files, as a batch would have written it.
int Summarize(const Options& options, OutputFile& jsonFile, OutputFile& csvFile) {
  std::vector<ReplicationFile> files;
  std::string error;
  for (const std::string& path : options.inputs) {
    std::string text;
    if (!ReadTextFile(path, text, error)) {
      PrintError(error);
      return kExitFailure;
    }
    ReplicationFile file;
    if (!ReadReplicationJson(text, file, error)) {
      PrintError("'" + path + "' is not a replication file: " + error);
      return kExitFailure;
    }
    files.push_back(std::move(file));
  }
  SummaryReport report;
  if (!SummarizeFiles(std::move(files), options.inputs, report, error)) {
    PrintError(error);
    return kExitFailure;
  }
  ReportErrorStops(report);
  const bool toStdout =
      !(options.json && *options.json == "-") && !(options.csv && *options.csv == "-");
  return WriteSummary(report, toStdout, jsonFile, csvFile,
                      report.ErrorStops.empty() ? kExitClean : kExitStopped);
}

int Run(int argc, char** argv) {
  GuardStandardStreams();
  Options options;
  if (!ParseArguments(argc, argv, options)) return kExitFailure;
  if (options.help) {
    std::fputs(kUsage, stdout);
    return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
  }
  if (options.version) {
    std::printf("orvela-cli %s\n", kVersion);
    return std::fflush(stdout) == 0 ? kExitClean : kExitFailure;
  }
  BatchSettings settings;
  if (!ReadBatchOptions(options, settings)) return kExitFailure;
  int64_t traceLimit = kDefaultTraceLimit;
  if (options.traceLimit) {
    const auto v = WholeNumber(*options.traceLimit, 0, int64_t{1} << 62);
    if (!v) {
      UsageError("option '--trace-limit' needs a number of lines, got '" + *options.traceLimit +
                 "'");
      return kExitFailure;
    }
    traceLimit = *v;
  }
  AssemblerOptions assembly;
  if (options.dialect) {
    if (*options.dialect == "classic") {
      assembly.Language = Dialect::kClassic;
    } else if (*options.dialect == "extended") {
      assembly.Language = Dialect::kExtended;
    } else {
      UsageError("option '--dialect' needs classic or extended, got '" + *options.dialect + "'");
      return kExitFailure;
    }
  }
  if (options.start) {
    const auto v = WholeNumber(*options.start, 1, 2147483647);
    if (!v) {
      UsageError("option '--start' needs a whole number from 1 to 2147483647");
      return kExitFailure;
    }
    assembly.StartCount = static_cast<int32_t>(*v);
  }
  const bool batch = options.replications.has_value();

  // Two options naming one file would have the second silently replace the first.
  const std::vector<const std::optional<std::string>*> named = {
      &options.listing, &options.report, &options.json, &options.csv, &options.trace};
  for (size_t a = 0; a < named.size(); ++a) {
    for (size_t b = a + 1; b < named.size(); ++b) {
      if (*named[a] && *named[b] && **named[a] != "-" && **named[a] == **named[b]) {
        UsageError("two outputs name the same file '" + **named[a] + "'");
        return kExitFailure;
      }
    }
  }

  InstallStopHandlers();

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t newFileMode = 0666 & ~mask;

  std::string error;
  OutputFile listingFile, reportFile, jsonFile, csvFile, traceFile;
  OutputFile* const outputs[] = {&listingFile, &reportFile, &jsonFile, &csvFile, &traceFile};
  for (size_t k = 0; k < named.size(); ++k) {
    if (*named[k] && !outputs[k]->Prepare(**named[k], newFileMode, error)) {
      PrintError(error);
      return kExitFailure;
    }
  }
  for (size_t a = 0; a < named.size(); ++a) {
    for (size_t b = a + 1; b < named.size(); ++b) {
      if (outputs[a]->Exists() && outputs[b]->IsFile(outputs[a]->Dev(), outputs[a]->Ino())) {
        UsageError("two outputs name the same file '" + outputs[a]->Path() + "'");
        return kExitFailure;
      }
    }
  }
  if (options.summarize) {
    // A summary written over one of its own replication files would lose that file.
    for (const std::string& path : options.inputs) {
      struct stat st {};
      if (::stat(path.c_str(), &st) != 0) continue;
      for (const OutputFile* out : outputs) {
        if (out->IsFile(st.st_dev, st.st_ino)) {
          PrintError("refusing to write '" + out->Path() + "' over the replication file '" + path +
                     "'");
          return kExitFailure;
        }
      }
    }
    return Summarize(options, jsonFile, csvFile);
  }

  // The report (or a batch's summary) goes to standard output unless an option claims it.
  bool stdoutClaimed = false;
  for (const auto* value : named) stdoutClaimed = stdoutClaimed || (*value && **value == "-");
  const bool reportToStdout = !options.report && !stdoutClaimed;

  const std::string& modelPath = options.inputs[0];
  ModelSource model;
  if (!model.Read(modelPath, error)) {
    PrintError(error);
    return kExitFailure;
  }
  for (const OutputFile* out : outputs) {
    if (!out->Path().empty() && out->Exists() && model.IsFile(out->Dev(), out->Ino())) {
      PrintError("refusing to write '" + out->Path() + "' over the model file");
      return kExitFailure;
    }
  }

  const std::string messageFolder = DataFolder(ProgramFolder(argv[0]));
  CliHost host;

  ModelImage image;
  TMSLst listing;
  AssemblyNotes notes;
  const MessageFile assemblerMessages = MessageFile::Read(messageFolder, kAssemblerMessageFile);
  const int assembled = Assemble(model.Text(), assemblerMessages, image, listing, assembly, notes);
  const std::string listingText = listing.Text("\n");

  if (assembled != 0) {
    // The listing is what tells the user where the error is, so it is never dropped.
    bool ok =
        options.listing ? listingFile.Commit(listingText, error) : WriteStdout(listingText, error);
    host.ShowMessage("U modelu ima gresaka!!!");
    if (notes.MissingStart) {
      PrintError("the model has no START; give its termination count with --start N");
    } else if (assembly.Language == Dialect::kClassic) {
      // A model written for another GPSS system: say which dialect reads it.
      AssemblerOptions extended = assembly;
      extended.Language = Dialect::kExtended;
      ModelImage trial;
      TMSLst trialListing;
      AssemblyNotes trialNotes;
      if (Assemble(model.Text(), assemblerMessages, trial, trialListing, extended, trialNotes) ==
          0) {
        PrintError("the model assembles as extended GPSS; run it with --dialect extended");
      } else if (trialNotes.MissingStart) {
        PrintError(
            "the model assembles as extended GPSS; run it with --dialect extended --start N");
      }
    }
    if (!ok) {
      PrintError(error);
      return kExitFailure;
    }
    return kExitModelErrors;
  }

  if (options.listing && !listingFile.Commit(listingText, error)) {
    PrintError(error);
    return kExitFailure;
  }

  if (StopRequested()) {
    host.ShowMessage("Simulacija je prekinuta");
    PrintError("stopped by " + StopSignalName() + " before the simulation began");
    return kExitStopped;
  }

  const MessageFile processorMessages = MessageFile::Read(messageFolder, kProcessorMessageFile);
  const std::string digest = ModelDigest(model.Text());
  if (batch) {
    SignalObserver observer;
    settings.KeepReports = false;
    const BatchResult result = RunBatch(image, processorMessages, settings, observer);
    SummaryReport report;
    report.Digest = digest;
    report.Seed = settings.Seed;
    report.Confidence = settings.Confidence;
    for (const ReplicationRun& run : result.Runs) {
      report.Replications.push_back(run.Replication);
      if (run.Output.ErrorNumber != 0)
        report.ErrorStops.push_back({run.Replication, run.Output.ErrorNumber, run.ErrorText});
    }
    report.Summary = result.Summary;
    ReportErrorStops(report);
    if (result.Cancelled) {
      PrintError("stopped by " + StopSignalName() + "; the summary holds the " +
                 std::to_string(result.Runs.size()) + " replications finished of " +
                 std::to_string(settings.Replications));
    }
    const int status = result.Cancelled || !report.ErrorStops.empty() ? kExitStopped : kExitClean;
    return WriteSummary(report, !stdoutClaimed, jsonFile, csvFile, status);
  }

  SimulationOutput run;
  std::string errorText;
  std::string traceText;
  std::optional<ReplicationTag> tag;
  if (settings.Only) {
    // Through the batch, so that replication K is the very run a batch makes of it.
    SignalObserver observer;
    BatchResult result = RunBatch(image, processorMessages, settings, observer);
    tag = ReplicationTag{settings.Seed, *settings.Only, settings.Confidence};
    if (result.Runs.empty()) {
      run.Cancelled = true;
    } else {
      run = std::move(result.Runs[0].Output);
      errorText = result.Runs[0].ErrorText;
    }
    if (run.ErrorNumber != 0) {
      PrintError("replication " + std::to_string(*settings.Only) + " ended in error stop " +
                 std::to_string(run.ErrorNumber) + ": " + errorText + "; " +
                 ErrorLocationText(run.Error, run.Error.Card));
    }
    // The batch's host is silent; alone, the replication ends as a plain run does.
    host.ShowMessage(run.ErrorNumber != 0 || run.Cancelled ? "Simulacija je prekinuta"
                                                           : "Simulacija je uspesno zavrsena");
  } else if (options.trace) {
    RunTraced(image, processorMessages, host, run, traceLimit, traceText);
    errorText = host.ErrorText();
  } else {
    RunSimulation(image, processorMessages, host, run);
    errorText = host.ErrorText();
  }

  // A signal that came after the last progress call did not stop anything: the run is whole.
  const int status = run.ErrorNumber != 0 || run.Cancelled ? kExitStopped : kExitClean;
  if (run.Cancelled) {
    PrintError("stopped by " + StopSignalName() +
               "; the report holds the sections finished before it");
  }

  const std::string reportText = run.Report.Text("\n");
  bool writeFailed = false;
  if (options.report) {
    if (!reportFile.Commit(reportText, error)) {
      PrintError(error);
      writeFailed = true;
    }
  } else if (reportToStdout) {
    if (!WriteStdout(reportText, error)) {
      PrintError(error);
      writeFailed = true;
    }
  }
  if (options.json &&
      !jsonFile.Commit(RunJson(run, modelPath, digest, tag, errorText, run.Error.Card), error)) {
    PrintError(error);
    writeFailed = true;
  }
  if (options.trace && !traceFile.Commit(traceText, error)) {
    PrintError(error);
    writeFailed = true;
  }
  return writeFailed ? kExitFailure : status;
}

}  // namespace
}  // namespace orvela

int main(int argc, char** argv) {
  return orvela::Run(argc, argv);
}
