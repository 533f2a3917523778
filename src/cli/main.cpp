// orvela-cli: assembles and simulates one GPSS model without windows and writes its listing,
// standard report and a JSON summary. Exit status: 0 clean run, 1 assembler errors, 2 error
// stop or stopped by a signal, 3 bad usage or a file that cannot be read or written.

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cstdio>
#include <optional>
#include <string>
#include <vector>

#include "assembler/assembler.h"
#include "cli/cli_host.h"
#include "cli/json_writer.h"
#include "cli/model_source.h"
#include "cli/output_file.h"
#include "cli/stop_signal.h"
#include "cli/trace_writer.h"
#include "common/data_folder.h"
#include "common/message_file.h"
#include "common/ms_lst.h"
#include "processor/processor.h"
#include "processor/stepper.h"

namespace orvela {
namespace {

constexpr const char* kVersion = "0.1";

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
  std::optional<std::string> trace;
  std::optional<std::string> traceLimit;
  std::string model;
  bool help = false;
  bool version = false;
};

constexpr const char* kUsage =
    "Usage: orvela-cli [options] MODEL.gps\n"
    "Assembles and simulates a GPSS model and writes its standard report.\n"
    "\n"
    "Options:\n"
    "  --listing FILE  write the assembler listing to FILE\n"
    "  --report FILE   write the report to FILE (default: standard output)\n"
    "  --json FILE     write the clocks, block counts, result tables and savevalues\n"
    "                  as JSON to FILE\n"
    "  --trace FILE    write every block entry attempt to FILE, one JSON line each\n"
    "  --trace-limit N at most N trace lines (default 1000000); a last line says the\n"
    "                  trace was cut\n"
    "  -h, --help      show this help and exit\n"
    "  --version       show the version and exit\n"
    "\n"
    "FILE \"-\" is standard output; when an option names it, the report goes there only\n"
    "if --report says so. MODEL \"-\" is read from standard input. Error stops and the\n"
    "final message go to standard error. Files are replaced only once they are complete.\n"
    "\n"
    "Exit status: 0 clean run, 1 the model has assembler errors (the listing goes to\n"
    "standard output unless --listing names a file), 2 error stop or stopped by\n"
    "SIGINT/SIGTERM (the report sections finished so far are written), 3 bad usage or a\n"
    "file that cannot be read or written.\n";

bool UsageError(const std::string& text) {
  PrintError(text);
  std::fputs("Try 'orvela-cli --help' for more information.\n", stderr);
  return false;
}

bool ParseArguments(int argc, char** argv, Options& options) {
  bool modelSeen = false;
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
      std::string name = arg;
      std::optional<std::string> value;
      if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
        name = arg.substr(0, eq);
        value = arg.substr(eq + 1);
      }
      std::optional<std::string>* slot = nullptr;
      if (name == "--listing") slot = &options.listing;
      if (name == "--report") slot = &options.report;
      if (name == "--json") slot = &options.json;
      if (name == "--trace") slot = &options.trace;
      if (name == "--trace-limit") slot = &options.traceLimit;
      if (!slot) return UsageError("unknown option '" + arg + "'");
      const std::string wanted = slot == &options.traceLimit ? "a number" : "a file name";
      if (!value) {
        if (i + 1 >= argc) return UsageError("option '" + name + "' needs " + wanted);
        value = argv[++i];
      }
      if (value->empty()) return UsageError("option '" + name + "' needs " + wanted);
      if (slot->has_value()) return UsageError("option '" + name + "' given twice");
      *slot = *value;
      continue;
    }
    if (modelSeen) return UsageError("only one model file can be run, got '" + arg + "' too");
    if (arg.empty()) return UsageError("the model file name is empty");
    options.model = arg;
    modelSeen = true;
  }
  if (options.help || options.version) return true;
  if (!modelSeen) return UsageError("no model file given");
  if (options.traceLimit) {
    const std::string& text = *options.traceLimit;
    int64_t limit = 0;
    const auto [end, ec] = std::from_chars(text.data(), text.data() + text.size(), limit);
    if (ec != std::errc() || end != text.data() + text.size() || limit < 0)
      return UsageError("option '--trace-limit' needs a number of lines, got '" + text + "'");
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

  // Two options naming one file would have the second silently replace the first.
  {
    std::vector<const std::optional<std::string>*> named = {&options.listing, &options.report,
                                                            &options.json, &options.trace};
    for (size_t a = 0; a < named.size(); ++a) {
      for (size_t b = a + 1; b < named.size(); ++b) {
        if (*named[a] && *named[b] && **named[a] != "-" && **named[a] == **named[b]) {
          UsageError("two outputs name the same file '" + **named[a] + "'");
          return kExitFailure;
        }
      }
    }
  }

  InstallStopHandlers();

  const mode_t mask = ::umask(0);
  ::umask(mask);
  const mode_t newFileMode = 0666 & ~mask;

  std::string error;
  OutputFile listingFile, reportFile, jsonFile, traceFile;
  if ((options.listing && !listingFile.Prepare(*options.listing, newFileMode, error)) ||
      (options.report && !reportFile.Prepare(*options.report, newFileMode, error)) ||
      (options.json && !jsonFile.Prepare(*options.json, newFileMode, error)) ||
      (options.trace && !traceFile.Prepare(*options.trace, newFileMode, error))) {
    PrintError(error);
    return kExitFailure;
  }
  // The report goes to standard output unless some option already claims it.
  const bool reportToStdout = !options.report && !(options.listing && *options.listing == "-") &&
                              !(options.json && *options.json == "-") &&
                              !(options.trace && *options.trace == "-");

  ModelSource model;
  if (!model.Read(options.model, error)) {
    PrintError(error);
    return kExitFailure;
  }
  for (const OutputFile* out : {&listingFile, &reportFile, &jsonFile, &traceFile}) {
    if (!out->Path().empty() && out->Exists() && model.IsFile(out->Dev(), out->Ino())) {
      PrintError("refusing to write '" + out->Path() + "' over the model file");
      return kExitFailure;
    }
  }
  if (listingFile.Exists() && (reportFile.IsFile(listingFile.Dev(), listingFile.Ino()) ||
                               jsonFile.IsFile(listingFile.Dev(), listingFile.Ino()))) {
    UsageError("two outputs name the same file '" + listingFile.Path() + "'");
    return kExitFailure;
  }
  if (reportFile.Exists() && jsonFile.IsFile(reportFile.Dev(), reportFile.Ino())) {
    UsageError("two outputs name the same file '" + reportFile.Path() + "'");
    return kExitFailure;
  }
  for (const OutputFile* out : {&listingFile, &reportFile, &jsonFile}) {
    if (out->Exists() && traceFile.IsFile(out->Dev(), out->Ino())) {
      UsageError("two outputs name the same file '" + out->Path() + "'");
      return kExitFailure;
    }
  }

  const std::string messageFolder = DataFolder(ProgramFolder(argv[0]));
  CliHost host;

  ModelImage image;
  TMSLst listing;
  const int assembled = Assemble(
      model.Text(), MessageFile::Read(messageFolder, kAssemblerMessageFile), image, listing);
  const std::string listingText = listing.Text("\n");

  if (assembled != 0) {
    // The listing is what tells the user where the error is, so it is never dropped.
    bool ok =
        options.listing ? listingFile.Commit(listingText, error) : WriteStdout(listingText, error);
    host.ShowMessage("U modelu ima gresaka!!!");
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

  SimulationOutput run;
  std::string traceText;
  const MessageFile processorMessages = MessageFile::Read(messageFolder, kProcessorMessageFile);
  if (options.trace) {
    RunTraced(image, processorMessages, host, run,
              options.traceLimit ? std::stoll(*options.traceLimit) : kDefaultTraceLimit, traceText);
  } else {
    RunSimulation(image, processorMessages, host, run);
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
  if (options.json && !jsonFile.Commit(SimulationJson(run), error)) {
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
