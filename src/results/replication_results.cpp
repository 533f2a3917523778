// A batch of replications as result tables: the summary page, the mean tables, the spread
// of one cell.
#include "results/replication_results.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdio>
#include <map>

#include "processor/result_tables.h"

namespace orvela {

namespace {

const std::map<std::string, std::string>& EntityNames() {
  static const std::map<std::string, std::string> names = {
      {"facility", "Uredjaj"},     {"storage", "Skladiste"}, {"queue", "Red"},
      {"chain", "Korisnicki red"}, {"table", "Tabela"},      {"savevalue", "Promenljiva"},
      {"block", "Blok"},           {"clock", "Sat"},         {"matrix", "Matrica"}};
  return names;
}

// Keyed by the name in lower case without separators, so "avgTime" and "avg_time" agree.
const std::map<std::string, std::string>& StatisticNames() {
  static const std::map<std::string, std::string> names = {
      {"utilization", "prosecna iskoriscenost"},
      {"averageutilization", "prosecna iskoriscenost"},
      {"entries", "broj ulazaka"},
      {"captures", "broj ulazaka"},
      {"totalentries", "ukupno ulazaka"},
      {"zeroentries", "broj ulazaka bez zadrzavanja"},
      {"percentzeros", "procenat ulazaka bez zadrzavanja"},
      {"averagetime", "prosecno zadrzavanje"},
      {"avgtime", "prosecno zadrzavanje"},
      {"averageholdtime", "prosecno zadrzavanje"},
      {"avgholdtime", "prosecno zadrzavanje"},
      {"averagecontents", "prosecni sadrzaj"},
      {"avgcontents", "prosecni sadrzaj"},
      {"contents", "trenutni sadrzaj"},
      {"currentcontents", "trenutni sadrzaj"},
      {"maxcontents", "maksimalni sadrzaj"},
      {"maximumcontents", "maksimalni sadrzaj"},
      {"capacity", "kapacitet"},
      {"seizing", "brojac zauzimanja"},
      {"preempted", "brojac prijempcija"},
      {"mean", "srednja vrednost"},
      {"stddev", "standardna devijacija"},
      {"standarddeviation", "standardna devijacija"},
      {"value", "vrednost"},
      {"current", "trenutni broj"},
      {"currentcount", "trenutni broj"},
      {"total", "ukupan broj"},
      {"totalcount", "ukupan broj"},
      {"relative", "relativno vreme"},
      {"relativeclock", "relativno vreme"},
      {"absolute", "apsolutno vreme"},
      {"absoluteclock", "apsolutno vreme"},
  };
  return names;
}

std::string Key(const std::string& name) {
  std::string key;
  for (char c : name)
    if (std::isalnum(static_cast<unsigned char>(c)))
      key += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return key;
}

bool ReadCell(const std::string& text, double& value) {
  if (text.empty()) return false;
  char* end = nullptr;
  value = std::strtod(text.c_str(), &end);
  return end && *end == '\0';
}

/// The `occurrence`-th table captioned `caption`, or nullptr.
const ResultTable* FindTable(const std::vector<ResultTable>& tables, const std::string& caption,
                             int occurrence) {
  for (const ResultTable& t : tables)
    if (t.Caption == caption && occurrence-- == 0) return &t;
  return nullptr;
}

const std::string* Cell(const ResultTable* table, int row, int column) {
  if (!table || row < 1 || row > static_cast<int>(table->Rows.size())) return nullptr;
  const auto& cells = table->Rows[static_cast<size_t>(row - 1)];
  if (column < 0 || column >= static_cast<int>(cells.size())) return nullptr;
  return &cells[static_cast<size_t>(column)];
}

}  // namespace

std::string StatisticLabel(const StatisticId& id) {
  const auto entity = EntityNames().find(id.Entity);
  std::string label = entity != EntityNames().end() ? entity->second : id.Entity;
  if (id.Entity != "clock") label += " " + std::to_string(id.Number);
  if (!id.Name.empty()) label += " (" + id.Name + ")";
  const auto statistic = StatisticNames().find(Key(id.Statistic));
  label += ": ";
  label += statistic != StatisticNames().end() ? statistic->second : id.Statistic;
  return label;
}

std::string SummaryCell(double v) {
  if (!std::isfinite(v)) return {};
  // Three decimals as the other grids show, more where a small value needs them.
  int decimals = 3;
  if (v != 0)
    decimals = std::clamp(3 - static_cast<int>(std::floor(std::log10(std::fabs(v)))), 3, 8);
  char buffer[64];
  std::snprintf(buffer, sizeof buffer, "%.*f", decimals, v);
  std::string s = buffer;
  if (s.find('.') != std::string::npos) {
    while (s.back() == '0') s.pop_back();
    if (s.back() == '.') s.pop_back();
  }
  if (s == "-0") s = "0";
  return s;
}

ResultTable ReplicationsTable(const std::vector<StatisticSummary>& summary) {
  std::vector<ResultTable> tables;
  ResultTable& t = AddResultTable(tables, kReplicationsCaption,
                                  {"Statistika", "Srednja vrednost", "\u00b1 polusirina intervala",
                                   "Standardna devijacija", "Minimum", "Maksimum", "n"});
  int r = 0;
  for (const StatisticSummary& s : summary) {
    SetResultRow(t, ++r,
                 {StatisticLabel(s.Id), SummaryCell(s.Mean),
                  s.HalfWidth ? SummaryCell(*s.HalfWidth) : std::string(),
                  s.StdDev ? SummaryCell(*s.StdDev) : std::string(), SummaryCell(s.Min),
                  SummaryCell(s.Max), std::to_string(s.N)});
  }
  return std::move(t);
}

std::vector<ResultTable> MeanTables(const std::vector<std::vector<ResultTable>>& runs) {
  if (runs.empty()) return {};
  std::vector<ResultTable> out;
  std::map<std::string, int> seen;
  for (const ResultTable& first : runs.front()) {
    const int occurrence = seen[first.Caption]++;
    ResultTable t;
    t.Caption = first.Caption;
    t.ColumnTitles = first.ColumnTitles;
    const int columns = static_cast<int>(t.ColumnTitles.size());
    size_t rows = 0;
    for (const auto& run : runs)
      if (const ResultTable* other = FindTable(run, first.Caption, occurrence))
        rows = std::max(rows, other->Rows.size());
    t.Rows.assign(rows, std::vector<std::string>(static_cast<size_t>(columns)));
    for (int r = 1; r <= static_cast<int>(rows); ++r) {
      for (int c = 0; c < columns; ++c) {
        std::string& cell = t.Rows[static_cast<size_t>(r - 1)][static_cast<size_t>(c)];
        double sum = 0;
        int n = 0;
        for (const auto& run : runs) {
          const std::string* text = Cell(FindTable(run, first.Caption, occurrence), r, c);
          if (!text || text->empty()) continue;
          double v = 0;
          if (c == 0 || !ReadCell(*text, v)) {
            if (cell.empty()) cell = *text;  // a label: the first one found
            continue;
          }
          sum += v;
          ++n;
        }
        if (n > 0) cell = GridCell(sum / n, 3);
      }
    }
    out.push_back(std::move(t));
  }
  return out;
}

std::vector<double> CellAcrossRuns(const std::vector<std::vector<ResultTable>>& runs,
                                   const std::string& caption, int occurrence, int row,
                                   int column) {
  std::vector<double> values;
  for (const auto& run : runs) {
    const std::string* text = Cell(FindTable(run, caption, occurrence), row, column);
    double v = 0;
    if (text && ReadCell(*text, v)) values.push_back(v);
  }
  return values;
}

QStringList TableAsText(const ResultTable& table) {
  const size_t columns = table.ColumnTitles.size();
  std::vector<std::vector<QString>> rows;
  rows.emplace_back();
  for (const std::string& title : table.ColumnTitles)
    rows.back().push_back(QString::fromStdString(title));
  for (const auto& cells : table.Rows) {
    rows.emplace_back();
    for (size_t c = 0; c < columns; ++c)
      rows.back().push_back(QString::fromStdString(c < cells.size() ? cells[c] : std::string()));
  }
  std::vector<qsizetype> width(columns, 0);
  for (const auto& row : rows)
    for (size_t c = 0; c < columns; ++c) width[c] = std::max(width[c], row[c].size());
  QStringList lines;
  for (const auto& row : rows) {
    // The first column (the names) to the left, the numbers to the right.
    QString line = row[0].leftJustified(width[0]);
    for (size_t c = 1; c < columns; ++c)
      line += QStringLiteral("  ") + row[c].rightJustified(width[c]);
    lines << line;
  }
  return lines;
}

}  // namespace orvela
