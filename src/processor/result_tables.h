#pragma once

// Cell and field formats shared by the report text and the result tables.

#include <string>
#include <string_view>
#include <vector>

#include "processor/processor.h"

namespace orvela {

/// ".000": three decimals, no digit before the point when the integer part is 0.
std::string FormatReal(double v);
/// How the report writes a time: the classic clock's whole numbers as integers, the real
/// clock's with three decimals (FormatReal). Chosen once per report.
using TimeFormat = std::string (*)(double t);
TimeFormat TimeFormatOf(bool realClock);
/// Appends `text` right-aligned to width w: w - length + 1 spaces before it, none when longer.
void AppendRight(std::string& line, std::string_view text, int w);
/// A grid cell: rounded to `decimals` (half to even), shortest form, no trailing zeros.
std::string GridCell(double v, int decimals);

/// A new result table with its caption and titles; it starts with one empty row.
ResultTable& AddResultTable(std::vector<ResultTable>& tables, std::string caption,
                            std::vector<std::string> titles);
/// Fills grid row r (1-based); the table then has exactly r rows.
void SetResultRow(ResultTable& table, int r, std::vector<std::string> cells);

}  // namespace orvela
