#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

#include "processor/processor.h"
#include "replications/summary.h"

namespace orvela {

/// The caption of the grid page that holds a batch's summary.
inline constexpr char kReplicationsCaption[] = "Ponavljanja";

/// A statistic as the grid names it: "Uredjaj 1 (JOE): prosecna iskoriscenost".
std::string StatisticLabel(const StatisticId& id);

/// A summary value in a grid cell: at least three decimals and four significant digits,
/// no trailing zeros, a point as the decimal separator like every other grid cell.
std::string SummaryCell(double v);

/// The grid page "Ponavljanja": one row per statistic with its mean, the confidence
/// interval's half-width, the standard deviation, min and max (the last three ... empty where
/// one value gives none), and n.
ResultTable ReplicationsTable(const std::vector<StatisticSummary>& summary);

/// The result tables of several replications as one set: the pages of the first, each cell
/// holding the mean of that cell over every replication that has it. Column 0 (the entity
/// number or class limit) and cells that are no number are taken as they are.
std::vector<ResultTable> MeanTables(const std::vector<std::vector<ResultTable>>& runs);

/// The values one grid cell takes across the replications: the `occurrence`-th table
/// captioned `caption` (0 for the first), row `row` (1-based, as in the grids), column
/// `column`. Replications without that cell, or with an empty one, add nothing.
std::vector<double> CellAcrossRuns(const std::vector<std::vector<ResultTable>>& runs,
                                   const std::string& caption, int occurrence, int row, int column);

/// A result table as text with aligned columns, for the Results view.
QStringList TableAsText(const ResultTable& table);

}  // namespace orvela
