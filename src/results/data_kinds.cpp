// Which columns of each result table the tables-and-charts page offers as data kinds.

#include <array>

#include "results/tables_charts_page.h"

namespace orvela {

namespace {
struct KindTable {
  const char* Caption;
  std::vector<DataKind> Kinds;
};

// The entries each table kind offers in the data-kind selector and the column each draws.
const std::array<KindTable, 5>& Kinds() {
  static const std::array<KindTable, 5> kinds = {{
      {"Tabela", {{"Frekvencije", 1}, {"Procenti", 2}, {"Kumulativni procenti", 3}}},
      {"Skladista",
       {{"Prosecni sadrzaj", 2},
        {"Prosecna iskoriscenost", 3},
        {"Broj ulazaka", 4},
        {"Prosecno zadrzavanje", 5}}},
      {"Uredjaji",
       {{"Prosecna iskoriscenost", 1}, {"Broj ulazaka", 2}, {"Prosecno zadrzavanje", 3}}},
      {"Redovi",
       {{"Broj ulazaka", 3},
        {"Broj ulazaka bez zadrzavanja", 4},
        {"Prosecni sadrzaj", 2},
        {"Prosecno zadrzavanje", 6}}},
      {"Korisnicki redovi",
       {{"Broj ulazaka", 1},
        {"Prosecno zadrzavanje", 2},
        {"Prosecni sadrzaj", 4},
        {"Maksimalni sadrzaj", 5}}},
  }};
  return kinds;
}
}  // namespace

std::vector<DataKind> DataKindsOf(const QString& caption) {
  // Frequency tables are "Tabela" followed by their number; the rest match whole.
  if (caption.startsWith(QLatin1String("Tabela"))) return Kinds()[0].Kinds;
  for (const KindTable& kind : Kinds()) {
    if (caption == QLatin1String(kind.Caption)) return kind.Kinds;
  }
  return {};
}

}  // namespace orvela
