// Assembling a generated model of 1500 statements (the assembler's limit).

#include <benchmark/benchmark.h>

#include <string>

#include "assembler/assembler.h"

namespace {

// 30 functions, 50 variables, 20 storages and tables, then blocks using them by name,
// with forward and backward exits, up to 1499 statements and END.
std::string GeneratedModel() {
  std::string src = "* generated benchmark model\r\n SIMULATE\r\n";
  int statements = 1;
  auto card = [&](const std::string& text) {
    src += text + "\r\n";
    ++statements;
  };
  auto name = [](const char* prefix, int i) {
    return std::string(prefix) + char('A' + i / 26) + char('A' + i % 26);
  };
  for (int i = 0; i < 30; ++i) {
    card(name("FUN", i) + " FUNCTION RN" + std::to_string(1 + i % 8) + ",C4");
    src += "0,0/.25,1.5/.5,2.75/1,10\r\n";
  }
  for (int i = 0; i < 50; ++i)
    card(name("VAR", i) + " VARIABLE (FN$" + name("FUN", i % 30) + "+Q$" + name("QUE", i % 40) +
         ")*3-S$" + name("STO", i % 20) + "/2");
  for (int i = 0; i < 20; ++i) card(name("STO", i) + " STORAGE " + std::to_string(i + 1));
  for (int i = 0; i < 20; ++i) card(name("TAB", i) + " TABLE M1,0,10,20");
  for (int i = 0; i < 100; ++i) card(" INITIAL X$" + name("SAV", i) + ",-" + std::to_string(i));
  int block = 0;
  while (statements < 1498) {
    int k = (block / 10) % 40;
    switch (block % 10) {
      case 0:
        card(name("LAB", block / 10) + " GENERATE FN$" + name("FUN", k % 30) + ",V$" +
             name("VAR", k));
        break;
      case 1:
        card(" QUEUE " + name("QUE", k));
        break;
      case 2:
        card(" SEIZE " + name("FAC", k));
        break;
      case 3:
        card(" DEPART " + name("QUE", k));
        break;
      case 4:
        card(" ADVANCE V$" + name("VAR", k) + ",5");
        break;
      case 5:
        card(" RELEASE " + name("FAC", k));
        break;
      case 6:
        card(" TEST GE Q$" + name("QUE", k) + ",5," + name("LAB", block / 20));
        break;
      case 7:
        card(" SAVEVALUE " + name("SAV", k) + "+,P1");
        break;
      case 8:
        card(" TRANSFER .250,," + name("LAB", block / 10));
        break;
      default:
        card(" TERMINATE 1");
        break;
    }
    ++block;
  }
  card(" START 100");
  card(" END");
  return src;
}

void BM_Assemble1500Statements(benchmark::State& state) {
  const std::string model = GeneratedModel();
  const orvela::MessageFile messages =
      orvela::MessageFile::Read(ORVELA_BIN_DIR, orvela::kAssemblerMessageFile);
  orvela::ModelImage image;
  for (auto _ : state) {
    orvela::TMSLst listing;
    int result = orvela::Assemble(model, messages, image, listing);
    if (result != 0 || image.StatementCount() != 1500) {
      state.SkipWithError(listing.Text().c_str());
      break;
    }
    benchmark::DoNotOptimize(listing.Lines.data());
  }
}
BENCHMARK(BM_Assemble1500Statements)->Unit(benchmark::kMillisecond);

}  // namespace

BENCHMARK_MAIN();
