// Event chain order, report field formats and the result tables as data.

#include <gtest/gtest.h>

#include <algorithm>
#include <memory>

#include "processor/block_handlers.h"
#include "processor/entity_tables.h"
#include "processor/error_stop.h"
#include "processor/event_chains.h"
#include "processor/result_tables.h"
#include "processor/scan.h"
#include "processor/state.h"
#include "test_support.h"

namespace orvela::test {
namespace {

struct Fixture {
  ModelImage image;
  RecordingHost host;
  SimulationOutput output;
  std::unique_ptr<ProcessorState> s = std::make_unique<ProcessorState>();
  Fixture() { InitialiseProcessor(*s, image, host, ProcessorMessages(), output); }
  TTransaction* Make(int id, int moveTime, int priority) {
    TTransaction* t = NewTransaction(*s);
    t->QueueTime = id;  // a tag for the test
    t->MoveTime = moveTime;
    t->Priority = priority;
    return t;
  }
  static std::vector<int> Order(const TChain& c) {
    std::vector<int> ids;
    for (TTransaction* t = c.First; t != nullptr; t = t->Next) ids.push_back(t->QueueTime);
    std::vector<int> back;
    for (TTransaction* t = c.Last; t != nullptr; t = t->Prev)
      back.insert(back.begin(), t->QueueTime);
    EXPECT_EQ(ids, back);  // both directions agree
    return ids;
  }
};

struct Member {
  int id, moveTime, priority;
};

struct ChainCase {
  std::vector<Member> inserted;
  std::vector<int> future;   ///< order in the future events chain
  std::vector<int> current;  ///< order in the current events chain
};

TEST(EventChains, InsertionOrder) {
  const ChainCase cases[] = {
      {{{1, 10, 0}, {2, 5, 0}, {3, 10, 0}}, {2, 1, 3}, {2, 1, 3}},
      {{{1, 10, 0}, {2, 10, 5}}, {2, 1}, {2, 1}},
      {{{1, 5, 0}, {2, 10, 5}, {3, 5, 1}}, {3, 1, 2}, {2, 3, 1}},
      {{{1, 7, 2}, {2, 7, 2}, {3, 7, 2}}, {1, 2, 3}, {1, 2, 3}},
      {{{1, 3, 0}, {2, 1, 9}, {3, 2, 9}, {4, 1, 0}}, {2, 4, 3, 1}, {2, 3, 4, 1}},
  };
  for (const ChainCase& c : cases) {
    Fixture f;
    for (const Member& m : c.inserted) InsertFuture(*f.s, f.Make(m.id, m.moveTime, m.priority));
    EXPECT_EQ(Fixture::Order(f.s->FutureEventsChain), c.future);
    for (const Member& m : c.inserted) InsertCurrent(*f.s, f.Make(m.id, m.moveTime, m.priority));
    std::vector<int> current;
    for (const TTransaction* t : CurrentEventsInOrder(*f.s)) current.push_back(t->QueueTime);
    EXPECT_EQ(current, c.current);
  }
}

TEST(EventChains, TheCurrentChainIsTheReadyListAndTheWaitingListsInChainOrder) {
  Fixture f;
  // Members by priority, then move time, then insertion: 1 (priority 5), then 2, 3, 4, 5
  // at priority 0 in insertion order.
  const Member members[] = {{2, 1, 0}, {3, 1, 0}, {1, 9, 5}, {4, 1, 0}, {5, 1, 0}};
  std::vector<TTransaction*> t(6);
  for (const Member& m : members) {
    t[static_cast<size_t>(m.id)] = f.Make(m.id, m.moveTime, m.priority);
    InsertCurrent(*f.s, t[static_cast<size_t>(m.id)]);
  }
  Park(*f.s, t[4], kWaitsForFacility, 1);
  Park(*f.s, t[2], kWaitsForStorage, 3);
  Park(*f.s, t[5], kWaitsForFacility, 1);
  const auto ids = [](const std::vector<TTransaction*>& v) {
    std::vector<int> out;
    for (const TTransaction* m : v) out.push_back(m->QueueTime);
    return out;
  };
  EXPECT_EQ(Fixture::Order(f.s->ReadyList), (std::vector<int>{1, 3}));
  EXPECT_EQ(Fixture::Order(f.s->Facilities[1].Waiters), (std::vector<int>{4, 5}));
  EXPECT_EQ(ids(CurrentEventsInOrder(*f.s)), (std::vector<int>{1, 2, 3, 4, 5}));
  // Woken, a transaction takes its place in the ready list by chain order.
  WakeParked(*f.s, f.s->Storages[3].Waiters);
  EXPECT_EQ(Fixture::Order(f.s->ReadyList), (std::vector<int>{1, 2, 3}));
  // Leaving from a waiting list, and START putting every member back on the ready list.
  RemoveCurrent(*f.s, t[4]);
  EXPECT_EQ(Fixture::Order(f.s->Facilities[1].Waiters), (std::vector<int>{5}));
  RebuildReadyList(*f.s);
  EXPECT_EQ(Fixture::Order(f.s->ReadyList), (std::vector<int>{1, 2, 3, 5}));
  EXPECT_EQ(f.s->Facilities[1].Waiters.First, nullptr);
  EXPECT_EQ(t[5]->Wait, kReady);
}

TEST(EventChains, RemovalFromAnyPlace) {
  Fixture f;
  std::vector<TTransaction*> t;
  for (int i = 1; i <= 4; ++i) {
    t.push_back(f.Make(i, i, 0));
    InsertFuture(*f.s, t.back());
  }
  RemoveFuture(*f.s, t[1]);
  EXPECT_EQ(Fixture::Order(f.s->FutureEventsChain), (std::vector<int>{1, 3, 4}));
  RemoveFuture(*f.s, t[3]);
  RemoveFuture(*f.s, t[0]);
  EXPECT_EQ(Fixture::Order(f.s->FutureEventsChain), (std::vector<int>{3}));
  EXPECT_EQ(TakeFirstFuture(*f.s), t[2]);
  EXPECT_EQ(TakeFirstFuture(*f.s), nullptr);
  EXPECT_EQ(t[2]->Chain, kOnFutureChain);
}

TEST(EventChains, FreedTransactionsAreReused) {
  Fixture f;
  TTransaction* a = NewTransaction(*f.s);
  const uint32_t serial = a->Serial;
  FreeTransaction(*f.s, a);
  TTransaction* b = NewTransaction(*f.s);
  EXPECT_EQ(a, b);               // the same record ...
  EXPECT_NE(b->Serial, serial);  // ... but a new transaction
  EXPECT_EQ(f.s->Pool.Live, 1);
}

TEST(EventChains, AReusedRecordStartsWithoutParameters) {
  Fixture f;
  TTransaction* a = NewTransaction(*f.s);
  a->Params = f.s->Pool.TakeParams();
  a->Params[3] = 7;
  int32_t* const block = a->Params;
  FreeTransaction(*f.s, a);
  TTransaction* b = NewTransaction(*f.s);
  ASSERT_EQ(a, b);
  EXPECT_EQ(b->Params, nullptr);  // P3 reads 0 until its own first ASSIGN
  b->Params = f.s->Pool.TakeParams();
  EXPECT_EQ(b->Params, block);  // the block came back with the old transaction, cleared
  EXPECT_EQ(b->Params[3], 0);
}

/// Whether a value-initialised T is all zero bytes.
template <class T>
bool ZeroBytes() {
  const auto record = std::make_unique<T>();
  const auto* bytes = reinterpret_cast<const unsigned char*>(record.get());
  return std::all_of(bytes, bytes + sizeof(T), [](unsigned char b) { return b == 0; });
}

TEST(EntityTables, TablesTakenAsZeroedMemoryHoldFreshRecords) {
  // The tables take these records from calloc without writing them: a new default that is
  // not zero must take the type off the list.
  EXPECT_TRUE(kZeroRecord<TBlock> && ZeroBytes<TBlock>());
  EXPECT_TRUE(kZeroRecord<TFacility> && ZeroBytes<TFacility>());
  EXPECT_TRUE(kZeroRecord<TStorage> && ZeroBytes<TStorage>());
  EXPECT_TRUE(kZeroRecord<TQueue> && ZeroBytes<TQueue>());
  EXPECT_TRUE(kZeroRecord<TUserChain> && ZeroBytes<TUserChain>());
  EXPECT_TRUE(kZeroRecord<TTable> && ZeroBytes<TTable>());
  EXPECT_TRUE(kZeroRecord<TFunction> && ZeroBytes<TFunction>());
  EXPECT_TRUE(kZeroRecord<TVariable> && ZeroBytes<TVariable>());
  // Not zero: constructed in place.
  EXPECT_FALSE(kZeroRecord<TRandomGenerator>);
  Fixture f;
  EXPECT_EQ(f.s->RandomGenerators[30].Multiplier, 16807);
  // Growing keeps every record where it was and adds fresh ones.
  TBlock* const first = &f.s->Blocks[3000];
  first->Exists = 1;
  ASSERT_TRUE(EnlargeTable(*f.s, f.s->Blocks));
  EXPECT_EQ(&f.s->Blocks[3000], first);
  EXPECT_EQ(f.s->Blocks.Capacity(), 3300);
  EXPECT_EQ(f.s->Blocks[3300].Exists, 0);
  EXPECT_EQ(f.s->Blocks[3300].InstantClock, 0);
}

TEST(ReportFormat, RealsAndAlignment) {
  const std::pair<double, const char*> reals[] = {
      {0.5, ".500"}, {0, ".000"},       {12.3456, "12.346"}, {-0.25, "-.250"},
      {1, "1.000"},  {0.66666, ".667"}, {-0.0001, ".000"},   {1234.5, "1234.500"},
  };
  for (const auto& [v, text] : reals) EXPECT_EQ(FormatReal(v), text) << v;
  std::string line = "ab";
  AppendRight(line, "1234567", 5);  // too long: no space, not cut
  EXPECT_EQ(line, "ab1234567");
  line.clear();
  AppendRight(line, "12", 5);
  EXPECT_EQ(line, "    12");
}

TEST(ResultTables, CellFormats) {
  EXPECT_EQ(GridCell(0.66666, 3), "0.667");
  EXPECT_EQ(GridCell(0.125, 2), "0.12");  // the half goes to the even neighbour
  EXPECT_EQ(GridCell(0.375, 2), "0.38");
  EXPECT_EQ(GridCell(2, 3), "2");
  EXPECT_EQ(GridCell(-0.0001, 3), "0");
  EXPECT_EQ(GridCell(15.5, 2), "15.5");
}

TEST(ResultTables, RowsByEntityNumberAndPageOrder) {
  RunResult run = RunModel(
      "1 STORAGE 2\n3 STORAGE 4\n4 TABLE M1,10,5,3\n1 TABLE M1,0,1,2\n SIMULATE\n GENERATE 10,,,1\n"
      " ENTER 3\n QUEUE 2\n SEIZE 1\n DEPART 2\n TABULATE 4\n ADVANCE 20\n RELEASE 1\n LEAVE 3\n"
      " LINK 2,FIFO\n GENERATE 100,,,1\n TERMINATE 1\n START 1\n END\n");
  ASSERT_EQ(run.Output.ErrorNumber, 0);
  std::vector<std::string> captions;
  for (const ResultTable& t : run.Output.ResultTables) captions.push_back(t.Caption);
  EXPECT_EQ(captions, (std::vector<std::string>{"Skladista", "Tabela1", "Tabela4", "Redovi",
                                                "Uredjaji", "Korisnicki redovi"}));
  const ResultTable& storages = run.Output.ResultTables[0];
  ASSERT_EQ(storages.Rows.size(), 3u);  // grid rows 1..3, row count 4
  EXPECT_EQ(storages.Rows[0][0], "1");
  EXPECT_EQ(storages.Rows[1], std::vector<std::string>(8));  // storage 2 is not defined
  // Storage 3: entered at 10, left at 30, so 20 of 30 units of time with contents 1.
  EXPECT_EQ(storages.Rows[2],
            (std::vector<std::string>{"3", "4", "0.67", "0.17", "1", "20", "0", "1"}));
  const ResultTable& table4 = run.Output.ResultTables[2];
  ASSERT_EQ(table4.Rows.size(), 3u);  // classes 1..3, no overflow
  EXPECT_EQ(table4.Rows[0], (std::vector<std::string>{"10", "1", "100", "100", "0", "0", "0"}));
  const ResultTable& table1 = run.Output.ResultTables[1];
  EXPECT_EQ(table1.Rows.size(), 2u);  // never tabulated
  EXPECT_EQ(table1.Rows[1], (std::vector<std::string>{"1", "0", "0", "0", "0", "0", "0"}));
  const ResultTable& queues = run.Output.ResultTables[3];
  ASSERT_EQ(queues.Rows.size(), 2u);
  EXPECT_EQ(queues.Rows[0], std::vector<std::string>(8));
  EXPECT_EQ(queues.Rows[1][0], "2");
  EXPECT_EQ(queues.Rows[1][5], "100");  // percent zeros
  const ResultTable& facilities = run.Output.ResultTables[4];
  EXPECT_EQ(facilities.ColumnTitles.size(), 6u);
  EXPECT_EQ(facilities.Rows[0], (std::vector<std::string>{"1", "0.667", "1", "20", "0", "0"}));
  const ResultTable& chains = run.Output.ResultTables[5];
  EXPECT_EQ(chains.Rows[1], (std::vector<std::string>{"2", "1", "0", "1", "0", "1"}));
}

TEST(ResultTables, OverflowRow) {
  RunResult run = RunModel(
      "1 TABLE C1,1,1,2\n SIMULATE\n GENERATE 5,,,2\n TABULATE 1\n TERMINATE 1\n START 2\n END\n");
  ASSERT_EQ(run.Output.ErrorNumber, 0);
  const ResultTable& t = run.Output.ResultTables.at(0);
  EXPECT_EQ(t.Caption, "Tabela1");
  ASSERT_EQ(t.Rows.size(), 3u);
  EXPECT_EQ(t.Rows[2], (std::vector<std::string>{"Overflow", "2", "100", "100", "", "", ""}));
}

TEST(Report, ChainsSavevaluesAndAnEmptyQueueAfterReset) {
  // The queue is used only in the first simulation; the chain member stays across RESET.
  RunResult run = RunModel(
      " SIMULATE\n GENERATE 10,,,1\n TEST E X1,0,5\n QUEUE 1\n DEPART 1\n SAVEVALUE 12,-3\n"
      " LINK 1,LIFO\n GENERATE 50,,,1\n SAVEVALUE 1,1\n TERMINATE 1\n START 1\n RESET\n START 1\n"
      " END\n");
  ASSERT_EQ(run.Output.ErrorNumber, 0);
  const std::string text = run.Output.Report.Text("\n");
  const std::string section2 = text.substr(text.rfind("Relative clock"));
  const std::string queue = std::string("     1") + "        0" + "       .000" + "       0" +
                            "        0" + "     .000" + "        .000" + "          0";
  EXPECT_NE(section2.find("\n" + queue + "\n"), std::string::npos) << section2;
  // LINK at 10 with one member kept since RESET at relative 0: area 10, two entries.
  const std::string chain = std::string("     1") + "            2" + "      10.000" +
                            "         2" + "       1.000" + "         2";
  EXPECT_NE(section2.find("\n\nUser chain  Total    Average   Current   Average  Maximum\n"
                          "           entries time/trans contents  contents contents\n" +
                          chain + "\n\n"),
            std::string::npos)
      << section2;
  EXPECT_NE(section2.find("\n\nSaveValues\nX$1 = 1\nX$12 = -3\n\n"), std::string::npos) << section2;
  EXPECT_EQ(text.find("ORVELA/ZUK"), 0u);
  EXPECT_EQ(text.rfind("ORVELA/ZUK"), 0u);  // the header comes once
}

TEST(Statistics, AChangeAtRelativeClockZeroLeavesTheAveragesAtZero) {
  Fixture f;
  TBlock& queue = f.s->Blocks[1];
  queue.Exists = 1;
  queue.Kind = kQueue;
  queue.Operands[0].Value = 1;
  TBlock& seize = f.s->Blocks[2];
  seize.Exists = 1;
  seize.Kind = kSeize;
  seize.Operands[0].Value = 1;
  f.s->LastBlock = 2;
  DecodeBlocks(*f.s);
  TTransaction* t = f.Make(1, 0, 0);
  InsertCurrent(*f.s, t);
  f.s->ActiveTransaction = t;
  HandleQueue(*f.s, f.s->Steps[1], 1);
  HandleQueue(*f.s, f.s->Steps[1], 1);  // a second change at clock 0: still 0
  HandleSeize(*f.s, f.s->Steps[2], 2);
  HandleSeize(*f.s, f.s->Steps[2], 2);  // refused: the facility is busy
  EXPECT_EQ(f.s->ErrorNumber, 0);
  EXPECT_EQ(f.s->Queues[1].Stats.AvgContents(), 0);
  EXPECT_EQ(f.s->Queues[1].Stats.AvgTime(), 0);
  EXPECT_EQ(f.s->Facilities[1].Utilization(), 0);
  EXPECT_EQ(f.s->Queues[1].Stats.Contents, 2);
}

TEST(Statistics, ABlockCountThatWouldOverflowStopsTheRun) {
  Fixture f;
  TBlock& mark = f.s->Blocks[1];
  mark.Exists = 1;
  mark.Kind = kMark;
  TBlock& terminate = f.s->Blocks[2];
  terminate.Exists = 1;
  terminate.Kind = kTerminate;
  terminate.TotalCount = INT32_MAX;
  f.s->LastBlock = 2;
  TTransaction* t = f.Make(1, 0, 0);
  t->CurrentBlock = 1;
  t->NextBlock = 2;
  InsertCurrent(*f.s, t);
  f.s->ActiveTransaction = t;
  MoveTransaction(*f.s);
  EXPECT_EQ(f.s->ErrorNumber, kErrCountRange);
  EXPECT_EQ(f.s->Blocks[2].TotalCount, INT32_MAX);
}

}  // namespace
}  // namespace orvela::test
