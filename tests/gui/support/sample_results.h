#pragma once

#include <string>
#include <vector>

#include "processor/processor.h"

namespace orvela {

/// Result tables as the report writer would leave them for a model with storages 1 and 3,
/// tables 1 (5 classes) and 4 (3 classes plus overflow), queues 1 and 2, facilities 1 and
/// 2, user chain 1, reported twice (the second section has queues and facilities only).
inline std::vector<ResultTable> SampleResultTables() {
  const std::vector<std::string> storageTitles = {"Skladiste",        "Kapacitet",
                                                  "Prosecni sadrzaj", "Prosecna iskoriscenost",
                                                  "Broj ulazaka",     "Prosecno zadrzavanje",
                                                  "Trenutni sadrzaj", "Maksimalni sadrzaj"};
  const std::vector<std::string> tableTitles = {
      "Gornja granica",       "Frekvencija",         "Procenat od ukupnog broja",
      "Kumulativni procenat", "Kumulativni ostatak", "Multiple of mean",
      "Odstupanje od sr.vr."};
  const std::vector<std::string> queueTitles = {"Red",
                                                "Maksimalni sadrzaj",
                                                "Prosecni sadrzaj",
                                                "Ukupno ulazaka",
                                                "Broj ulazaka bez zadrzavanja",
                                                "Procenat ul. baz zadrzavanja",
                                                "Prosecno zadrzavanje",
                                                "Trenutni sadrzaj"};
  const std::vector<std::string> facilityTitles = {"Uredjaj",
                                                   "Prosecna iskoriscenost",
                                                   "Broj ulazaka",
                                                   "Prosecno zadrzavanje",
                                                   "Brojac zauzimanja uredjaja",
                                                   "Brojac prijempcija"};
  const std::vector<std::string> chainTitles = {"Korisnicki red",       "Ukupno ulazaka",
                                                "Prosecno zadrzavanje", "Trenutni sadrzaj",
                                                "Prosecni sadrzaj",     "Maksimalni sadrzaj"};
  const std::vector<std::string> empty8(8, "");
  return {
      {"Skladista",
       storageTitles,
       {{"1", "10", "2.5", "0.25", "40", "6.25", "3", "7"},
        empty8,
        {"3", "5", "0.12", "0.02", "4", "0.667", "0", "2"}}},
      {"Tabela1",
       tableTitles,
       {{"10", "4", "20", "20", "80", "0.5", "-1.2"},
        {"20", "6", "30", "50", "50", "1", "-0.4"},
        {"30", "5", "25", "75", "25", "1.5", "0.4"},
        {"40", "3", "15", "90", "10", "2", "1.2"},
        {"50", "2", "10", "100", "0", "2.5", "2"}}},
      {"Tabela4",
       tableTitles,
       {{"5", "3", "30", "30", "70", "0.25", "-1.5"},
        {"10", "4", "40", "70", "30", "0.5", "-0.75"},
        {"15", "1", "10", "80", "20", "0.75", "0"},
        {"Overflow", "2", "20", "100", "", "", ""}}},
      {"Redovi",
       queueTitles,
       {{"1", "4", "1.25", "20", "5", "25", "3.125", "1"},
        {"2", "2", "0.333", "9", "9", "100", "0", "0"}}},
      {"Uredjaji",
       facilityTitles,
       {{"1", "0.667", "20", "6.667", "0", "0"}, {"2", "0.125", "5", "5", "1", "0"}}},
      {"Korisnicki redovi", chainTitles, {{"1", "7", "12.5", "2", "1.75", "4"}}},
      {"Redovi",
       queueTitles,
       {{"1", "6", "2.5", "30", "3", "10", "4.25", "2"},
        {"2", "3", "0.75", "12", "6", "50", "1.5", "0"}}},
      {"Uredjaji",
       facilityTitles,
       {{"1", "0.8", "25", "7", "0", "0"}, {"2", "0.25", "8", "6", "1", "0"}}},
  };
}

}  // namespace orvela
