// Arbitrary bytes as replication files for --summarize: read, compared and summarised
// without a crash, whatever the file says.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cli/results_json.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  // A blank line splits the input into several files, so that they are compared too.
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  std::vector<orvela::ReplicationFile> files;
  std::vector<std::string> names;
  size_t start = 0;
  while (start <= text.size() && files.size() < 8) {
    size_t end = text.find("\n\n", start);
    if (end == std::string_view::npos) end = text.size();
    orvela::ReplicationFile file;
    std::string error;
    if (orvela::ReadReplicationJson(text.substr(start, end - start), file, error)) {
      files.push_back(std::move(file));
      names.push_back("f" + std::to_string(names.size()));
    }
    start = end + 2;
  }
  orvela::SummaryReport report;
  std::string error;
  if (orvela::SummarizeFiles(files, names, report, error)) {
    orvela::SummaryText(report);
    orvela::SummaryJson(report);
    orvela::SummaryCsv(report);
  }
  return 0;
}
