#pragma once

// The --json output of orvela-cli: what a script needs from one run, as one JSON object.
// Header-only so that the tests can check it without starting the tool.

#include <cstdio>
#include <string>
#include <string_view>

#include "processor/processor.h"

namespace orvela {

/// Appends `text` as a JSON string literal. Valid UTF-8 passes through; any other byte is
/// taken as Latin-1 (model files are 8-bit text), so the result is always valid JSON.
inline void AppendJsonString(std::string& out, std::string_view text) {
  out.push_back('"');
  const auto* s = reinterpret_cast<const unsigned char*>(text.data());
  const size_t n = text.size();
  for (size_t i = 0; i < n;) {
    const unsigned char c = s[i];
    if (c == '"' || c == '\\') {
      out.push_back('\\');
      out.push_back(static_cast<char>(c));
      ++i;
    } else if (c < 0x20 || c == 0x7f) {
      switch (c) {
        case '\n':
          out.append("\\n");
          break;
        case '\r':
          out.append("\\r");
          break;
        case '\t':
          out.append("\\t");
          break;
        case '\b':
          out.append("\\b");
          break;
        case '\f':
          out.append("\\f");
          break;
        default: {
          char buf[8];
          std::snprintf(buf, sizeof buf, "\\u%04x", c);
          out.append(buf);
        }
      }
      ++i;
    } else if (c < 0x80) {
      out.push_back(static_cast<char>(c));
      ++i;
    } else {
      // Length of a well-formed UTF-8 sequence starting here, 0 if there is none.
      size_t len = 0;
      if (c >= 0xc2 && c <= 0xdf) {
        len = 2;
      } else if (c >= 0xe0 && c <= 0xef) {
        len = 3;
      } else if (c >= 0xf0 && c <= 0xf4) {
        len = 4;
      }
      if (len && i + len <= n) {
        for (size_t k = 1; k < len; ++k) {
          if ((s[i + k] & 0xc0) != 0x80) len = 0;
        }
        // Overlong forms, surrogates and code points above U+10FFFF.
        if (len == 3 && ((c == 0xe0 && s[i + 1] < 0xa0) || (c == 0xed && s[i + 1] >= 0xa0)))
          len = 0;
        if (len == 4 && ((c == 0xf0 && s[i + 1] < 0x90) || (c == 0xf4 && s[i + 1] >= 0x90)))
          len = 0;
      } else {
        len = 0;
      }
      if (len) {
        out.append(text.substr(i, len));
        i += len;
      } else {
        char buf[8];
        std::snprintf(buf, sizeof buf, "\\u%04x", c);
        out.append(buf);
        ++i;
      }
    }
  }
  out.push_back('"');
}

/// The run's results as JSON: status, clocks, block counts, result tables (cells as the
/// report formats them) and the non-zero savevalues. Ends with a line feed.
inline std::string SimulationJson(const SimulationOutput& run) {
  std::string out;
  auto key = [&out](std::string_view name) {
    AppendJsonString(out, name);
    out.append(": ");
  };
  out.append("{\n  ");
  key("errorNumber");
  out.append(std::to_string(run.ErrorNumber));
  out.append(",\n  ");
  key("cancelled");
  out.append(run.Cancelled ? "true" : "false");
  out.append(",\n  ");
  key("relativeClock");
  out.append(std::to_string(run.RelativeClock));
  out.append(",\n  ");
  key("absoluteClock");
  out.append(std::to_string(run.AbsoluteClock));
  out.append(",\n  ");

  key("blockCounts");
  out.append("[");
  for (size_t i = 0; i < run.BlockCounts.size(); ++i) {
    const auto& b = run.BlockCounts[i];
    out.append(i ? ",\n    " : "\n    ");
    out.append("{\"block\": " + std::to_string(b.Block) + ", \"current\": " +
               std::to_string(b.Current) + ", \"total\": " + std::to_string(b.Total) + "}");
  }
  out.append(run.BlockCounts.empty() ? "],\n  " : "\n  ],\n  ");

  key("resultTables");
  out.append("[");
  for (size_t t = 0; t < run.ResultTables.size(); ++t) {
    const ResultTable& table = run.ResultTables[t];
    out.append(t ? ",\n    {" : "\n    {");
    key("caption");
    AppendJsonString(out, table.Caption);
    out.append(", ");
    key("columns");
    out.append("[");
    for (size_t c = 0; c < table.ColumnTitles.size(); ++c) {
      if (c) out.append(", ");
      AppendJsonString(out, table.ColumnTitles[c]);
    }
    out.append("],\n     ");
    key("rows");
    out.append("[");
    for (size_t r = 0; r < table.Rows.size(); ++r) {
      out.append(r ? ",\n       [" : "\n       [");
      for (size_t c = 0; c < table.Rows[r].size(); ++c) {
        if (c) out.append(", ");
        AppendJsonString(out, table.Rows[r][c]);
      }
      out.append("]");
    }
    out.append(table.Rows.empty() ? "]}" : "\n     ]}");
  }
  out.append(run.ResultTables.empty() ? "],\n  " : "\n  ],\n  ");

  key("savevalues");
  out.append("[");
  for (size_t i = 0; i < run.Savevalues.size(); ++i) {
    const auto& s = run.Savevalues[i];
    out.append(i ? ",\n    " : "\n    ");
    out.append("{\"number\": " + std::to_string(s.Number) +
               ", \"value\": " + std::to_string(s.Value) + "}");
  }
  out.append(run.Savevalues.empty() ? "]\n}\n" : "\n  ]\n}\n");
  return out;
}

}  // namespace orvela
