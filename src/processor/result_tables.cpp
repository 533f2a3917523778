// Number and cell formats of the report, and result tables built row by row.

#include "processor/result_tables.h"

#include <cmath>
#include <cstdio>

namespace orvela {

std::string FormatReal(double v) {
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.3f", v);
  std::string text = buffer;
  if (text.rfind("0.", 0) == 0) {
    text.erase(0, 1);
  } else if (text.rfind("-0.", 0) == 0) {
    text.erase(1, 1);
  }
  if (text == "-.000") text = ".000";
  return text;
}

namespace {

std::string FormatWholeTime(double t) {
  return std::to_string(static_cast<int64_t>(t));
}

}  // namespace

TimeFormat TimeFormatOf(bool realClock) {
  return realClock ? FormatReal : FormatWholeTime;
}

void AppendRight(std::string& line, std::string_view text, int w) {
  if (static_cast<int>(text.size()) <= w) line.append(w - text.size() + 1, ' ');
  line.append(text);
}

std::string GridCell(double v, int decimals) {
  const double scale = decimals == 2 ? 100.0 : 1000.0;
  double r = std::nearbyint(v * scale) / scale;
  if (r == 0) r = 0;  // no "-0"
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.15g", r);
  return buffer;
}

ResultTable& AddResultTable(std::vector<ResultTable>& tables, std::string caption,
                            std::vector<std::string> titles) {
  ResultTable& t = tables.emplace_back();
  t.Caption = std::move(caption);
  t.ColumnTitles = std::move(titles);
  t.Rows.assign(1, std::vector<std::string>(t.ColumnTitles.size()));
  return t;
}

void SetResultRow(ResultTable& table, int r, std::vector<std::string> cells) {
  cells.resize(table.ColumnTitles.size());
  table.Rows.resize(static_cast<size_t>(r), std::vector<std::string>(table.ColumnTitles.size()));
  table.Rows[static_cast<size_t>(r - 1)] = std::move(cells);
}

}  // namespace orvela
