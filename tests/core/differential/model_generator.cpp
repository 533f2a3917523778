#include "model_generator.h"

#include <random>
#include <sstream>
#include <vector>

namespace orvela::test {
namespace {

constexpr int kFacilities = 3;
constexpr int kStorages = 2;
constexpr int kQueues = 3;
constexpr int kChains = 2;
constexpr int kSwitches = 3;

class Generator {
 public:
  Generator(uint32_t seed, bool extended) : rng_(seed), extended_(extended) {}

  std::string Model() {
    out_ << "* generated model\n";
    out_ << "1 FUNCTION RN2,C2\n0,1/1,25\n";
    out_ << "2 FUNCTION RN3,D3\n.4,1/.8,2/1,3\n";
    out_ << "3 FUNCTION RN4,C2\n0,0/1,1000\n";
    for (int k = 1; k <= kStorages; ++k) out_ << k << " STORAGE " << 1 + Pick(3) << "\n";
    out_ << "1 TABLE M1,10,10,8\n";
    out_ << "2 TABLE P2,0,2,5\n";
    // Extended: a matrix savevalue, and queue 1's times in a QTABLE (which gives every
    // DEPART the tabulating handler).
    if (extended_) out_ << "1 MATRIX ,3,3\n3 QTABLE 1,0,5,6\n";
    out_ << " SIMULATE\n";
    // One transaction at the start makes every facility exist, so any RELEASE is valid.
    out_ << " GENERATE 0,,,1,9\n";
    for (int f = 1; f <= kFacilities; ++f) out_ << " SEIZE " << f << "\n RELEASE " << f << "\n";
    out_ << " TERMINATE\n";
    // And one transaction on every user chain, so that no UNLINK finds its chain missing.
    for (int c = 1; c <= kChains; ++c) {
      out_ << " GENERATE 0,,,1,9\n ENTER " << c << "\n LINK " << c << ",FIFO\n";
    }
    const int streams = 2 + Pick(3);
    for (int i = 0; i < streams; ++i) Stream();
    for (int c = 1; c <= kChains; ++c) Resume(c);
    Unlinker();
    // The timer ends every run after a bounded time.
    out_ << " GENERATE 400\n TERMINATE 1\n";
    const int starts = 1 + Pick(3);
    for (int i = 0; i < starts; ++i) {
      if (i > 0) out_ << (Pick(2) == 0 ? " RESET\n" : " CLEAR\n");
      out_ << " START " << 1 + Pick(3) << (Pick(4) == 0 ? ",NP" : "") << "\n";
    }
    out_ << " END\n";
    return out_.str();
  }

 private:
  int Pick(int n) { return static_cast<int>(rng_() % static_cast<uint32_t>(n)); }
  int Facility() { return 1 + Pick(kFacilities); }
  std::string Label() { return "LBL" + std::to_string(++labels_); }

  /// A delay or interval operand pair: constants, or driven by random numbers.
  std::string Timing(int mean) {
    switch (Pick(4)) {
      case 0:
        return std::to_string(mean) + "," + std::to_string(Pick(mean));
      case 1:
        return "FN1";
      case 2:
        return std::to_string(mean / 2 + 1) + ",FN1";
      default:
        return std::to_string(mean);
    }
  }

  void Block(const std::string& label, const std::string& text) {
    lines_.push_back(label + " " + text);
  }

  /// One item of a stream: a few blocks; exits jump forward to `exit`.
  void Item(const std::string& exit) {
    const int f = Facility();
    const int s = 1 + Pick(kStorages);
    const int q = 1 + Pick(kQueues);
    if (extended_ && Pick(3) == 0) return Pick(2) ? AssemblyItem(exit) : ExtendedItem(exit, f, s);
    // The extended dialect's blocks come after the classic items, so a classic model of a
    // seed stays as it always was.
    switch (Pick(extended_ ? 18 + kExtendedItems : 18)) {
      case 0:
      case 1:
        Block("", "QUEUE " + std::to_string(q));
        Block("", "SEIZE " + std::to_string(f));
        Block("", "DEPART " + std::to_string(q));
        Block("", "ADVANCE " + Timing(12));
        Block("", "RELEASE " + std::to_string(f));
        break;
      case 2:
        Block("", "ENTER " + std::to_string(s));
        Block("", "ADVANCE " + Timing(20));
        Block("", "LEAVE " + std::to_string(s));
        break;
      case 3:
        // The facility chosen at random, kept in P1; and one drawn again at every try.
        Block("", "ASSIGN 1,FN2");
        Block("", "SEIZE *1");
        Block("", "ADVANCE " + Timing(8));
        Block("", "RELEASE *1");
        break;
      case 4:
        // Whichever facility the draw names, one of the three releases frees it.
        Block("", "SEIZE FN2");
        Block("", "ADVANCE 3");
        Block("", "RELEASE 1");
        Block("", "RELEASE 2");
        Block("", "RELEASE 3");
        break;
      case 5:
        Block("", "TEST L Q" + std::to_string(q) + "," + std::to_string(1 + Pick(4)));
        break;
      case 6:
        Block("", "TEST G RN1,FN3," + exit);
        break;
      case 7:
        Block("", "GATE NU " + std::to_string(f) + (Pick(2) ? "," + exit : ""));
        break;
      case 8:
        Block("", "GATE SNF " + std::to_string(s) + (Pick(2) ? "," + exit : ""));
        break;
      case 9:
        Block("", std::string("GATE ") + (Pick(2) ? "LS " : "LR ") +
                      std::to_string(1 + Pick(kSwitches)));
        break;
      case 10:
        Block("",
              std::string("LOGIC ") + "RSI"[Pick(3)] + " " + std::to_string(1 + Pick(kSwitches)));
        break;
      case 11:
        Block("", Pick(2) ? "TRANSFER ." + std::to_string(1 + Pick(9)) + ",," + exit
                          : "TRANSFER BOTH," + Label0() + "," + exit);
        break;
      case 12:
        Block("", "ASSIGN 2+,FN1");
        Block("", "TABULATE 2");
        break;
      case 13:
        Block("", Pick(2) ? "SAVEVALUE 1+,1" : "SAVEVALUE 2,RN1");
        Block("", "MARK");
        break;
      case 14: {
        const int c = 1 + Pick(kChains);
        const char* order[] = {"FIFO", "LIFO", "P2"};
        Block("", "ENTER " + std::to_string(c));
        Block("", "LINK " + std::to_string(c) + "," + order[Pick(3)]);
        break;
      }
      case 15:
      case 16:
        // The owner may wait on the current events chain, where it cannot be preempted.
        Block("", "SEIZE " + std::to_string(f));
        Block("", Pick(2) ? "GATE LS " + std::to_string(1 + Pick(kSwitches))
                          : "TEST L Q" + std::to_string(q) + "," + std::to_string(1 + Pick(3)));
        Block("", "ADVANCE " + Timing(10));
        Block("", "RELEASE " + std::to_string(f));
        break;
      case 17:
        Block("", "ADVANCE " + Timing(6));
        break;
      default:
        ExtendedItem(Pick(kExtendedItems), exit, f, s, q);
        break;
    }
  }

  static constexpr int kExtendedItems = 11;

  /// The extended dialect's selection and flow blocks; jumps go forward but for LOOP's and
  /// the subroutine's return, which end.
  void ExtendedItem(int which, const std::string& exit, int f, int s, int q) {
    const std::string fs = std::to_string(f);
    switch (which) {
      case 0:
        // A free facility, or on to the exit.
        Block("", "SELECT NU 3,1," + std::to_string(kFacilities) + ",,," + exit);
        Block("", "SEIZE *3");
        Block("", "ADVANCE " + Timing(8));
        Block("", "RELEASE *3");
        break;
      case 1:
        // The least-loaded storage (it may be full: then the transaction waits there).
        Block("", "SELECT MIN 3,1," + std::to_string(kStorages) + ",," + (Pick(2) ? "S" : "SR"));
        Block("", "ENTER *3");
        Block("", "ADVANCE " + Timing(15));
        Block("", "LEAVE *3");
        break;
      case 2:
        Block("", "SELECT MAX 4,1," + std::to_string(kQueues) + ",,Q");
        Block("", "COUNT GE 5,1," + std::to_string(kQueues) + "," + std::to_string(Pick(3)) + ",Q");
        Block("", "QUEUE *4");
        Block("", "SEIZE " + fs);
        Block("", "DEPART *4");
        Block("", "ADVANCE " + Timing(6));
        Block("", "RELEASE " + fs);
        Block("", "ASSIGN 2+,P5");
        break;
      case 3: {
        // A few turns around an ADVANCE.
        const std::string back = Label();
        Block("", "ASSIGN 5," + std::to_string(1 + Pick(3)));
        Block(back, "ADVANCE " + Timing(4));
        Block("", "LOOP 5," + back);
        break;
      }
      case 4: {
        const std::string a = Label();
        const std::string b = Label();
        Block("", "TRANSFER PICK," + a + "," + b);
        Block(a, "ADVANCE 1");
        Block(b, "ADVANCE " + Timing(5));
        break;
      }
      case 5: {
        // ALL tries the first SEIZE and the one five blocks on; when both are busy it waits.
        const std::string a = Label();
        const std::string b = Label();
        const int g = 1 + f % kFacilities;
        Block("", "TRANSFER ALL," + a + "," + b + ",5");
        Block(a, "SEIZE " + fs);
        Block("", "ADVANCE " + Timing(7));
        Block("", "RELEASE " + fs);
        Block("", "TRANSFER ," + exit);
        Block("", "ADVANCE 0");
        Block(b, "SEIZE " + std::to_string(g));
        Block("", "ADVANCE " + Timing(7));
        Block("", "RELEASE " + std::to_string(g));
        break;
      }
      case 6: {
        // SIM after a block that may refuse: a delayed transaction skips the ADVANCE.
        const std::string skip = Label();
        const bool seize = Pick(2) == 0;
        Block("", seize ? "SEIZE " + fs : "GATE SNF " + std::to_string(s));
        Block("", "TRANSFER SIM,," + skip);
        Block("", "ADVANCE " + Timing(5));
        Block(skip, Pick(2) ? "ADVANCE 1" : "SAVEVALUE 3+,1");
        if (seize) Block("", "RELEASE " + fs);
        break;
      }
      case 7: {
        // A subroutine: SBR keeps the way back in P6, TRANSFER P goes back past the call.
        const std::string sub = Label();
        Block("", "TRANSFER SBR," + sub + ",6");
        Block("", "TRANSFER ," + exit);
        Block(sub, "ADVANCE " + Timing(4));
        Block("", "TRANSFER P,6,1");
        break;
      }
      case 8:
        Block("", "INDEX 2," + std::to_string(Pick(5)));
        Block("",
              "COUNT " + std::string(Pick(2) ? "U" : "NU") + " 2,1," + std::to_string(kFacilities));
        Block("", "SAVEVALUE 4,P1");
        break;
      case 9: {
        // A matrix element set or added to, and read: by a TEST that may hold the
        // transaction back until another one changes it, or into a savevalue.
        const std::string element = std::to_string(1 + Pick(3)) + "," + std::to_string(1 + Pick(3));
        Block("", std::string("MSAVEVALUE 1") + (Pick(2) ? "+" : "") + "," + element + "," +
                      (Pick(2) ? "1" : "Q" + std::to_string(q)));
        Block("", Pick(2) ? "SAVEVALUE 4,MX1(" + element + ")"
                          : "TEST LE MX1(" + element + ")," + std::to_string(2 + Pick(20)));
        break;
      }
      default:
        Block("", Pick(2) ? "SAVEVALUE 5,AC1" : "SAVEVALUE 5,TG1");
        Block("", "TEST GE Q" + std::to_string(q) + ",0");
        break;
    }
  }

  /// Extended: an item with assembly sets or a change of scan order.
  void AssemblyItem(const std::string& exit) {
    const std::string k = std::to_string(1 + Pick(3));
    switch (Pick(6)) {
      case 0: {
        // Fork and join: the parent and its copies meet again (members of an earlier split
        // or an adopted set may join them).
        const std::string work = Label();
        Block("", "SPLIT " + k + "," + work + ",3");
        Block(work, "ADVANCE " + Timing(8));
        Block("", (Pick(2) ? "GATHER " : "ASSEMBLE ") + std::to_string(1 + Pick(4)));
        break;
      }
      case 1: {
        // A MATCH pair: the parent waits at one, its copy at the other.
        const std::string first = Label(), copy = Label(), second = Label();
        Block("", "SPLIT 1," + copy);
        Block("", "ADVANCE " + Timing(6));
        Block(first, "MATCH " + second);
        Block("", "TRANSFER ," + exit);
        Block(copy, "ADVANCE " + Timing(6));
        Block("", "SAVEVALUE 3,MB$" + first);
        Block(second, "MATCH " + first);
        break;
      }
      case 2:
        Block("", "ADOPT " + k);
        Block("", "SAVEVALUE 4,A1");
        break;
      case 3:
        Block("", "PRIORITY " + std::to_string(Pick(6)) + (Pick(2) ? ",BU" : ""));
        break;
      case 4:
        Block("", "BUFFER");
        break;
      default:
        Block("", "SAVEVALUE 5,XN1");
        Block("", "PRIORITY PR");
        break;
    }
  }

  /// An item of the extended dialect: preemption and availability.
  void ExtendedItem(const std::string& exit, int f, int s) {
    const std::string fs = std::to_string(f);
    const std::string ss = std::to_string(s);
    switch (Pick(8)) {
      case 0:
        Block("", std::string("PREEMPT ") + fs + (Pick(2) ? ",PR" : ""));
        Block("", "ADVANCE " + Timing(8));
        Block("", "RETURN " + fs);
        break;
      case 1:
        // The owner goes on at the exit, the rest of its delay in P3.
        Block("",
              "PREEMPT " + fs + (Pick(2) ? ",PR," : ",,") + exit + ",3" + (Pick(2) ? ",RE" : ""));
        Block("", "ADVANCE " + Timing(6));
        Block("", "RETURN " + fs);
        break;
      case 2: {
        // B..H: the owner, the preempted and the waiting, each left out, RE or CO (the
        // owner and the preempted also sent on in contention).
        std::string ops[7];
        switch (Pick(4)) {
          case 1:
            ops[0] = "RE", ops[1] = exit, ops[2] = "3";
            break;
          case 2:
            ops[0] = "CO";
            break;
          case 3:
            ops[1] = exit, ops[2] = "3";
            break;
          default:
            break;
        }
        const int preempted = Pick(4);
        if (preempted == 1 || preempted == 3) ops[4] = exit;
        if (preempted != 3 && preempted != 0) ops[3] = preempted == 1 ? "RE" : "CO";
        const int waiting = Pick(3);
        if (waiting == 1) ops[5] = "RE", ops[6] = exit;
        if (waiting == 2) ops[5] = "CO";
        int last = 6;
        while (last >= 0 && ops[last].empty()) --last;
        std::string card = "FUNAVAIL " + fs;
        for (int i = 0; i <= last; ++i) card += "," + ops[i];
        Block("", card);
        Block("", "ADVANCE " + Timing(10));
        Block("", "FAVAIL " + fs);
        break;
      }
      case 3:
        Block("", "SUNAVAIL " + ss);
        Block("", "ADVANCE " + Timing(10));
        Block("", "SAVAIL " + ss);
        break;
      case 4: {
        const char* modes[] = {"I ", "NI ", "FV ", "FNV "};
        Block("", std::string("GATE ") + modes[Pick(4)] + fs + (Pick(2) ? "," + exit : ""));
        break;
      }
      case 5:
        Block("",
              std::string("GATE ") + (Pick(2) ? "SV " : "SNV ") + ss + (Pick(2) ? "," + exit : ""));
        break;
      case 6:
        Block("", "SAVEVALUE 3+,FI" + fs);
        Block("", "SAVEVALUE 4+,FV" + fs);
        Block("", "SAVEVALUE 5+,SV" + ss);
        break;
      default:
        // An owner on the current events chain can only be sent on, never interrupted.
        Block("", "SEIZE " + fs);
        Block("", "GATE LS " + std::to_string(1 + Pick(kSwitches)));
        Block("", "ADVANCE " + Timing(10));
        Block("", "RELEASE " + fs);
        break;
    }
  }

  /// The label of the block after the current one (TRANSFER BOTH's first choice).
  std::string Label0() {
    pendingNext_ = Label();
    return pendingNext_;
  }

  void Flush() {
    for (const std::string& l : lines_) out_ << l << "\n";
    lines_.clear();
  }

  void Stream() {
    std::string gen = "GENERATE " + Timing(15 + Pick(20));
    if (gen.find(',') == std::string::npos) gen += ",";
    const int priority = Pick(2) == 0 ? 1 + Pick(5) : 0;
    out_ << " " << gen << ",,," << priority << "\n";
    const int items = 1 + Pick(5);
    for (int i = 0; i < items; ++i) {
      const std::string exit = Label();
      pendingNext_.clear();
      Item(exit);
      Flush();
      // The next item starts at the exit label, so every jump goes forward.
      out_ << exit << " ADVANCE 0\n";
      if (!pendingNext_.empty()) out_ << pendingNext_ << " ADVANCE 1\n";
    }
    out_ << " TABULATE 1\n TERMINATE\n";
  }

  /// Where the members of user chain c go when unlinked.
  void Resume(int c) {
    const int f = Facility();
    out_ << "RES" << c << " LEAVE " << c << "\n";
    out_ << " SEIZE " << f << "\n ADVANCE 2\n RELEASE " << f << "\n";
    out_ << " TERMINATE\n";
  }

  void Unlinker() {
    const int c = 1 + Pick(kChains);
    out_ << " GENERATE " << 20 + Pick(20) << ",5\n";
    out_ << " UNLINK " << c << ",RES" << c << "," << (Pick(2) ? "ALL" : std::to_string(1 + Pick(3)))
         << "\n";
    out_ << " UNLINK " << 3 - c << ",RES" << 3 - c << ",1\n";
    out_ << " TERMINATE\n";
  }

  std::mt19937 rng_;
  bool extended_ = false;
  std::ostringstream out_;
  std::vector<std::string> lines_;
  std::string pendingNext_;
  int labels_ = 0;
};

}  // namespace

std::string GenerateModel(uint32_t seed, bool extended) {
  return Generator(seed, extended).Model();
}

}  // namespace orvela::test
