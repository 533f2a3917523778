#pragma once

// The compiled model image: the only thing the assembler hands to the processor, and the
// instruction set both of them read. Every code set lives here once, as an enum with one
// line of meaning per code and, where codes carry more than a number, a table kept in the
// same order ("ORDER ..."). The encoder, the handlers and the tests use these names.
//
// Every symbolic name is already replaced by its number; the processor reads `Number` and
// never `Name`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvela {

inline constexpr int kNameLength = 12;
inline constexpr int kExtendedNameLength = 250;  ///< an extended name's characters
inline constexpr int kMaxStatements = 1500;
inline constexpr int kMaxBlocks = 1500;
inline constexpr int kMaxFunctions = 30;
inline constexpr int kMaxFunctionPoints = 40;
inline constexpr int kMaxVariables = 50;
inline constexpr int kMaxExpressionTokens = 50;
inline constexpr int kParamCount = 25;  ///< parameters P1..P25
inline constexpr int32_t kIntMax = 2147483647;
inline constexpr int kOperandSlots = 8;  ///< a statement's operand slots, A..H

/// The language a model is written in. Classic is Orvela's own, read exactly as it always was;
/// extended also reads models written for other GPSS systems (free cards, open names, real
/// time). Settled once per assembly and carried by the image, so a run settles its clock once.
enum class Dialect : uint8_t { kClassic, kExtended };

/// Symbolic name: 12 characters, upper case, blank-padded; all blanks = given by number.
/// An extended name longer than 12 characters is kept in the image (`LongNames`); its TName is
/// kLongNameMark and the index there, so names still compare as 12 characters.
using TName = std::array<char, kNameLength>;
inline constexpr char kLongNameMark = '\x01';

TName MakeName(std::string_view text);
/// The name without its padding blanks.
std::string NameText(const TName& name);
bool IsBlankName(const TName& name);

/// The 1-based code of `name` in a table of rows with a `Name` (or of plain names); 0 when
/// the table has no such row.
template <class Table>
constexpr int CodeOfName(const Table& table, std::string_view name) {
  for (size_t i = 0; i < table.size(); ++i) {
    if constexpr (requires { table[i].Name; }) {
      if (table[i].Name == name) return static_cast<int>(i) + 1;
    } else {
      if (table[i] == name) return static_cast<int>(i) + 1;
    }
  }
  return 0;
}

// --- statement classes and symbol classes ----------------------------------------------------

enum StatementClass : uint8_t {
  kDefinitionClass = 0,  ///< defines an entity before or between runs
  kBlockClass = 1,       ///< a block transactions move through
  kControlClass = 2,     ///< steers the assembly or the run
};

/// Classes of named entities, in the order the assembler numbers them and lists their names
/// (ORDER SYMBOL: the assembler's limits, dump headers and fatal-line words follow it).
enum SymbolClass : uint8_t {
  kNoSymbols = 0,  ///< names no entity
  kChainSymbols,   ///< user chains
  kFacilitySymbols,
  kFunctionSymbols,
  kLogicSymbols,  ///< logic switches
  kSavevalueSymbols,
  kStorageSymbols,
  kQueueSymbols,
  kTableSymbols,
  kVariableSymbols,
  kMatrixSymbols,  ///< matrix savevalues (extended)
  kBlockSymbols,   ///< block labels: numbered as the blocks are read, never listed
};
inline constexpr int kEntitySymbolClasses = 10;  ///< the classes before kBlockSymbols

// --- statements ------------------------------------------------------------------------------

/// Statement kinds. The code is the position of the name in alphabetical order
/// (ORDER STATEMENT: kStatementTable follows this order).
enum StatementKind : int32_t {
  kAdopt = 1,   ///< ADOPT A: the transaction joins assembly set A (extended)
  kAdvance,     ///< ADVANCE A,B: hold the transaction A +- B time units
  kAssemble,    ///< ASSEMBLE A: the first of A members of a set goes on, the others go (extended)
  kAssign,      ///< ASSIGN A[+-],C: set, add to or subtract from parameter A
  kBlet,        ///< BLET &X=expr: ampervariable A takes expression B (extended)
  kBputpic,     ///< BPUTPIC [FILE=f,][LINES=n,](values): picture A written (extended)
  kBuffer,      ///< BUFFER: behind its priority peers, and the scan starts again (extended)
  kBvariable,   ///< BVARIABLE expr: a variable of 1 or 0 (extended)
  kClear,       ///< CLEAR [A..E]: empty the model; savevalues A..E keep their values
  kCount,       ///< COUNT mode A,B,C,D,E: P(A) := entities B..C that pass the mode (extended)
  kDepart,      ///< DEPART A: leave queue A
  kEnd,         ///< END: the last card
  kEnter,       ///< ENTER A[,B]: take one (extended: B) unit(s) of storage A, or wait
  kEqu,         ///< NAME EQU n[,classes]: the name's entity number (extended)
  kFavail,      ///< FAVAIL A: facility A is available again (extended)
  kFiledef,     ///< NAME FILEDEF "file": the file PUTPIC FILE=NAME writes (extended)
  kFunavail,    ///< FUNAVAIL A,[RE|CO],C,D,[RE|CO],F,[RE|CO],H: facility A unavailable (extended)
  kFunction,    ///< FUNCTION A,Cn/Dn (extended also En/Ln/Mn): a function of A over n points
  kFvariable,   ///< FVARIABLE expr: a variable that keeps its fraction (extended)
  kGate,        ///< GATE mode B,C: go on when entity B is in the state the mode names
  kGather,      ///< GATHER A: members of a set wait until A are there, then all go on (extended)
  kGenerate,    ///< GENERATE A,B,C,D,E: arrivals every A +- B, first at C, at most D, priority E
  kIndex,       ///< INDEX A,B: parameter 1 := parameter A + B (extended)
  kInitial,     ///< INITIAL X,value: give a savevalue its starting value
  kInteger,     ///< INTEGER &A,&B,...: whole-number ampervariables (extended)
  kLeave,       ///< LEAVE A[,B]: give back one (extended: B) unit(s) of storage A
  kLet,         ///< LET &X=expr: ampervariable A takes expression B, between runs (extended)
  kLink,        ///< LINK A,B: put the transaction on user chain A in ordering B
  kLogic,       ///< LOGIC op A: reset, set or invert logic switch A
  kLoop,        ///< LOOP A,B: parameter A := A - 1; to block B while it is not 0 (extended)
  kMark,        ///< MARK [A]: the transit time starts again (extended A: parameter A := clock)
  kMatch,       ///< MATCH A: wait for a member of the set at the conjugate MATCH A (extended)
  kMatrix,      ///< NAME MATRIX [A],B,C: a matrix savevalue of B rows, C columns (extended)
  kMsavevalue,  ///< MSAVEVALUE A[+-],B,C,D: set, add to or subtract from element B,C of A (ext.)
  kPreempt,     ///< PREEMPT A,[PR],C,D,[RE]: take facility A from its owner (extended)
  kPriority,    ///< PRIORITY A[,BU]: priority A; BU: behind its peers, scan again (extended)
  kPutpic,      ///< PUTPIC as BPUTPIC, between runs (extended)
  kQtable,      ///< QTABLE A,B,C,D: a table of queue A's residence times, as TABLE (extended)
  kQueue,       ///< QUEUE A: join queue A
  kReal,        ///< REAL &A,&B,...: real ampervariables (extended)
  kRelease,     ///< RELEASE A: free facility A
  kReset,       ///< RESET: statistics start again, transactions stay
  kReturn,      ///< RETURN A: give back facility A taken by PREEMPT (extended)
  kSavail,      ///< SAVAIL A: storage A is available again (extended)
  kSavevalue,   ///< SAVEVALUE A[+-],C: set, add to or subtract from savevalue A
  kSeize,       ///< SEIZE A: take facility A (preempting a lower priority), or wait
  kSelect,      ///< SELECT mode A,B,C,D,E,F: P(A) := first entity of B..C that passes (extended)
  kSimulate,    ///< SIMULATE: the model may run
  kSplit,       ///< SPLIT A,B[,C]: A copies in the set go to B, numbered in parameter C (extended)
  kStart,       ///< START A[,NP]: run until A terminations; NP: no report
  kStorage,     ///< STORAGE capacity: a storage of that many units (extended: B the range's end)
  kSunavail,    ///< SUNAVAIL A: storage A takes no new entries (extended)
  kTable,       ///< TABLE A,B,C,D: frequencies of A in D classes of width C, the first up to B
  kTabulate,    ///< TABULATE A[,B]: one (extended: B) observation(s) into table A
  kTerminate,   ///< TERMINATE A: the transaction leaves; A counts off the termination count
  kTest,        ///< TEST rel A,B,C: go on when A rel B holds, else to C (or wait)
  kTransfer,    ///< TRANSFER A,B,C[,D]: go to B or C as selection A says (D: extended ALL)
  kUnlink,      ///< UNLINK A,B,C,D: send C members of user chain A to B; the unlinker to D
  kVariable,    ///< VARIABLE expression: an arithmetic variable
};
inline constexpr int kStatementKindCount = 59;

struct StatementInfo {
  std::string_view Name;
  StatementClass Class;
  uint8_t OperandCount;   ///< slots A.. in use: decoded by the processor, resolved by the assembler
  bool Extended = false;  ///< a statement of the extended dialect only: a plain name in classic
};

/// ORDER STATEMENT: row = code - 1.
inline constexpr std::array<StatementInfo, kStatementKindCount> kStatementTable = {{
    {"ADOPT", kBlockClass, 1, true},
    {"ADVANCE", kBlockClass, 2},
    {"ASSEMBLE", kBlockClass, 1, true},
    {"ASSIGN", kBlockClass, 3},
    {"BLET", kBlockClass, 2, true},
    {"BPUTPIC", kBlockClass, 1, true},
    {"BUFFER", kBlockClass, 0, true},
    {"BVARIABLE", kDefinitionClass, 1, true},
    {"CLEAR", kControlClass, 5},
    {"COUNT", kBlockClass, 6, true},
    {"DEPART", kBlockClass, 1},
    {"END", kControlClass, 0},
    {"ENTER", kBlockClass, 2},
    {"EQU", kDefinitionClass, 0, true},
    {"FAVAIL", kBlockClass, 1, true},
    {"FILEDEF", kDefinitionClass, 0, true},
    {"FUNAVAIL", kBlockClass, 8, true},
    {"FUNCTION", kDefinitionClass, 3},
    {"FVARIABLE", kDefinitionClass, 1, true},
    {"GATE", kBlockClass, 3},
    {"GATHER", kBlockClass, 1, true},
    {"GENERATE", kBlockClass, 5},
    {"INDEX", kBlockClass, 2, true},
    {"INITIAL", kDefinitionClass, 2},
    {"INTEGER", kDefinitionClass, 0, true},
    {"LEAVE", kBlockClass, 2},
    {"LET", kDefinitionClass, 2, true},
    {"LINK", kBlockClass, 2},
    {"LOGIC", kBlockClass, 2},
    {"LOOP", kBlockClass, 2, true},
    {"MARK", kBlockClass, 1},
    {"MATCH", kBlockClass, 1, true},
    {"MATRIX", kDefinitionClass, 3, true},
    {"MSAVEVALUE", kBlockClass, 5, true},
    {"PREEMPT", kBlockClass, 5, true},
    {"PRIORITY", kBlockClass, 2, true},
    {"PUTPIC", kDefinitionClass, 1, true},
    {"QTABLE", kDefinitionClass, 4, true},
    {"QUEUE", kBlockClass, 1},
    {"REAL", kDefinitionClass, 0, true},
    {"RELEASE", kBlockClass, 1},
    {"RESET", kControlClass, 0},
    {"RETURN", kBlockClass, 1, true},
    {"SAVAIL", kBlockClass, 1, true},
    {"SAVEVALUE", kBlockClass, 3},
    {"SEIZE", kBlockClass, 1},
    {"SELECT", kBlockClass, 7, true},
    {"SIMULATE", kControlClass, 0},
    {"SPLIT", kBlockClass, 3, true},
    {"START", kControlClass, 2},
    {"STORAGE", kDefinitionClass, 2},
    {"SUNAVAIL", kBlockClass, 1, true},
    {"TABLE", kDefinitionClass, 4},
    {"TABULATE", kBlockClass, 2},
    {"TERMINATE", kBlockClass, 1},
    {"TEST", kBlockClass, 4},
    {"TRANSFER", kBlockClass, 4},
    {"UNLINK", kBlockClass, 4},
    {"VARIABLE", kDefinitionClass, 1},
}};

constexpr bool IsStatementKind(int32_t kind) {
  return kind >= 1 && kind <= kStatementKindCount;
}
/// The class of a statement kind; an unknown kind counts as a block.
constexpr StatementClass ClassOfKind(int32_t kind) {
  return IsStatementKind(kind) ? kStatementTable[static_cast<size_t>(kind - 1)].Class : kBlockClass;
}
/// The operand slots a statement kind uses; 0 for an unknown kind.
constexpr int OperandCount(int32_t kind) {
  return IsStatementKind(kind) ? kStatementTable[static_cast<size_t>(kind - 1)].OperandCount : 0;
}

// --- standard numerical attributes -----------------------------------------------------------

/// Attribute codes. The code is the position of the name in ascending character order
/// (ORDER ATTRIBUTE: kAttributeTable follows this order).
enum AttributeCode : uint8_t {
  kAttrA1 = 1,  ///< assembly set of the moving transaction (extended)
  kAttrAC1,     ///< absolute clock (extended)
  kAttrC1,      ///< relative clock
  kAttrCA,      ///< user chain: average contents
  kAttrCC,      ///< user chain: entries
  kAttrCH,      ///< user chain: current contents
  kAttrCM,      ///< user chain: maximum contents
  kAttrCT,      ///< user chain: average time per transaction
  kAttrF,       ///< facility: 1 while seized
  kAttrFC,      ///< facility: captures
  kAttrFI,      ///< facility: 1 while preempted (extended)
  kAttrFN,      ///< function: its value now
  kAttrFR,      ///< facility: utilisation, a fraction
  kAttrFT,      ///< facility: average holding time
  kAttrFV,      ///< facility: 1 while available (extended)
  kAttrM1,      ///< transit time of the moving transaction
  kAttrMB,      ///< block: 1 when another member of the set waits at MATCH block n (extended)
  kAttrMP,      ///< mark time of the moving transaction
  kAttrN,       ///< block: entries
  kAttrP,       ///< parameter of the moving transaction
  kAttrPR,      ///< priority of the moving transaction
  kAttrQ,       ///< queue: current contents
  kAttrQA,      ///< queue: average contents
  kAttrQC,      ///< queue: entries
  kAttrQM,      ///< queue: maximum contents
  kAttrQT,      ///< queue: average time per entry
  kAttrQX,      ///< queue: average time per entry that had to wait
  kAttrQZ,      ///< queue: entries that did not wait
  kAttrR,       ///< storage: capacity
  kAttrRN,      ///< random generator: a new sample, 0..999
  kAttrS,       ///< storage: current contents
  kAttrSA,      ///< storage: average contents
  kAttrSC,      ///< storage: entries
  kAttrSM,      ///< storage: maximum contents
  kAttrSR,      ///< storage: utilisation, a fraction
  kAttrST,      ///< storage: average time per unit
  kAttrSV,      ///< storage: 1 while available (extended)
  kAttrTB,      ///< table: mean
  kAttrTC,      ///< table: entries
  kAttrTD,      ///< table: mean of the squares
  kAttrTG1,     ///< termination count still to go (extended)
  kAttrV,       ///< variable: its value now
  kAttrW,       ///< block: current contents
  kAttrX,       ///< savevalue
  kAttrXN1,     ///< number of the moving transaction (extended)
};
inline constexpr int kAttributeCount = 45;

struct AttributeInfo {
  std::string_view Name;
  bool TakesArgument;     ///< false: the code stands alone (AC1, C1, M1, MP, PR, TG1)
  SymbolClass Entity;     ///< the class a named argument is found in; kNoSymbols: a plain number
  bool Extended = false;  ///< an attribute of the extended dialect only: not one in classic
};

/// ORDER ATTRIBUTE: row = code - 1.
inline constexpr std::array<AttributeInfo, kAttributeCount> kAttributeTable = {{
    {"A1", false, kNoSymbols, true},
    {"AC1", false, kNoSymbols, true},
    {"C1", false, kNoSymbols},
    {"CA", true, kChainSymbols},
    {"CC", true, kChainSymbols},
    {"CH", true, kChainSymbols},
    {"CM", true, kChainSymbols},
    {"CT", true, kChainSymbols},
    {"F", true, kFacilitySymbols},
    {"FC", true, kFacilitySymbols},
    {"FI", true, kFacilitySymbols, true},
    {"FN", true, kFunctionSymbols},
    {"FR", true, kFacilitySymbols},
    {"FT", true, kFacilitySymbols},
    {"FV", true, kFacilitySymbols, true},
    {"M1", false, kNoSymbols},
    {"MB", true, kBlockSymbols, true},
    {"MP", false, kNoSymbols},
    {"N", true, kBlockSymbols},
    {"P", true, kNoSymbols},
    {"PR", false, kNoSymbols},
    {"Q", true, kQueueSymbols},
    {"QA", true, kQueueSymbols},
    {"QC", true, kQueueSymbols},
    {"QM", true, kQueueSymbols},
    {"QT", true, kQueueSymbols},
    {"QX", true, kQueueSymbols},
    {"QZ", true, kQueueSymbols},
    {"R", true, kStorageSymbols},
    {"RN", true, kNoSymbols},
    {"S", true, kStorageSymbols},
    {"SA", true, kStorageSymbols},
    {"SC", true, kStorageSymbols},
    {"SM", true, kStorageSymbols},
    {"SR", true, kStorageSymbols},
    {"ST", true, kStorageSymbols},
    {"SV", true, kStorageSymbols, true},
    {"TB", true, kTableSymbols},
    {"TC", true, kTableSymbols},
    {"TD", true, kTableSymbols},
    {"TG1", false, kNoSymbols, true},
    {"V", true, kVariableSymbols},
    {"W", true, kBlockSymbols},
    {"X", true, kSavevalueSymbols},
    {"XN1", false, kNoSymbols, true},
}};

/// The row of an attribute code (1..kAttributeCount).
constexpr const AttributeInfo& AttributeOf(int code) {
  return kAttributeTable[static_cast<size_t>(code - 1)];
}

/// An attribute of the extended dialect only: classic never reads it.
constexpr bool IsExtendedAttribute(int code) {
  return code != 0 && kAttributeTable[static_cast<size_t>(code - 1)].Extended;
}

// --- mode codes of GATE, TEST and LOGIC (slot A, a constant) ---------------------------------

/// GATE modes (ORDER GATE: kGateModeTable follows this order).
enum GateMode : int32_t {
  kGateLR = 1,  ///< logic switch reset
  kGateLS,      ///< logic switch set
  kGateSE,      ///< storage empty
  kGateSF,      ///< storage full
  kGateSNE,     ///< storage not empty
  kGateSNF,     ///< storage not full
  kGateNU,      ///< facility not in use
  kGateU,       ///< facility in use
  kGateI,       ///< facility preempted (extended)
  kGateNI,      ///< facility not preempted (extended)
  kGateFV,      ///< facility available (extended)
  kGateFNV,     ///< facility not available (extended)
  kGateSV,      ///< storage available (extended)
  kGateSNV,     ///< storage not available (extended)
};
/// The modes the classic dialect reads: kGateLR..kGateU; the rest are extended.
inline constexpr int kClassicGateModes = kGateU;

struct GateModeInfo {
  std::string_view Name;
  SymbolClass Entity;  ///< what operand B names
};

/// ORDER GATE: row = mode - 1.
inline constexpr std::array<GateModeInfo, 14> kGateModeTable = {{
    {"LR", kLogicSymbols},
    {"LS", kLogicSymbols},
    {"SE", kStorageSymbols},
    {"SF", kStorageSymbols},
    {"SNE", kStorageSymbols},
    {"SNF", kStorageSymbols},
    {"NU", kFacilitySymbols},
    {"U", kFacilitySymbols},
    {"I", kFacilitySymbols},
    {"NI", kFacilitySymbols},
    {"FV", kFacilitySymbols},
    {"FNV", kFacilitySymbols},
    {"SV", kStorageSymbols},
    {"SNV", kStorageSymbols},
}};

/// TEST relations between operands B and C (ORDER TEST: kTestRelationNames).
enum TestRelation : int32_t {
  kTestG = 1,  ///< B > C
  kTestGE,     ///< B >= C
  kTestE,      ///< B = C
  kTestNE,     ///< B <> C
  kTestL,      ///< B < C
  kTestLE,     ///< B <= C
};
inline constexpr std::array<std::string_view, 6> kTestRelationNames = {"G",  "GE", "E",
                                                                       "NE", "L",  "LE"};

/// LOGIC operations on switch B (ORDER LOGIC: kLogicOperationNames).
enum LogicOperation : int32_t {
  kLogicR = 1,  ///< reset: the switch becomes 0
  kLogicS,      ///< set: the switch becomes 1
  kLogicI,      ///< invert
};
inline constexpr std::array<std::string_view, 3> kLogicOperationNames = {"R", "S", "I"};

// --- other constants with a meaning ----------------------------------------------------------

/// LINK operand B: a parameter number 1..kParamCount orders the chain by that parameter;
/// these two codes order it by arrival.
enum LinkOrdering : int32_t {
  kLinkFifo = 51,  ///< FIFO: behind the last member
  kLinkLifo = 52,  ///< LIFO: before the first member
};

/// TRANSFER operand A: 0 unconditional (always B), 1..999 the share in thousandths sent to
/// C, or BOTH: B if it can be entered, else C, else wait.
inline constexpr int32_t kTransferUnconditional = 0;
inline constexpr int32_t kTransferBoth = 1000;
/// Extended TRANSFER modes in operand A, above any selection factor (1001 is a certain C).
/// The classic handler never sees them: these blocks are decoded to their own handler.
enum TransferMode : int32_t {
  kTransferSbr = 1101,  ///< SBR,B,C: to B; parameter C := this block's number
  kTransferSim,         ///< SIM,B,C: to B, or to C when the delay indicator is set (then reset)
  kTransferPick,        ///< PICK,B,C: to a block drawn evenly from B..C
  kTransferFn,          ///< FN,B,C: to block FN(B) + C (slot B holds the FN attribute)
  kTransferP,           ///< P,B,C: to block P(B) + C (slot B holds the P attribute)
  kTransferAll,         ///< ALL,B,C,D: to the first of B, B+D, ... up to C that admits it, or wait
};
inline constexpr int32_t kFirstTransferMode = kTransferSbr;
inline constexpr std::array<std::string_view, 6> kTransferModeNames = {"SBR", "SIM", "PICK",
                                                                       "FN",  "P",   "ALL"};

/// SELECT and COUNT modes (ORDER SELECT: kSelectModeTable). A relational mode compares
/// attribute E of each entity with D; MIN and MAX (SELECT only) take the entity whose
/// attribute E is least or greatest; the others test an entity's state as GATE does.
enum SelectMode : int32_t {
  kSelectE = 1,
  kSelectNE,
  kSelectG,
  kSelectGE,
  kSelectL,
  kSelectLE,
  kSelectMin,
  kSelectMax,
  kSelectU,    ///< facility in use
  kSelectNU,   ///< facility not in use
  kSelectSE,   ///< storage empty
  kSelectSNE,  ///< storage not empty
  kSelectSF,   ///< storage full
  kSelectSNF,  ///< storage not full
  kSelectLS,   ///< logic switch set
  kSelectLR,   ///< logic switch reset
};

struct SelectModeInfo {
  std::string_view Name;
  /// What B and C number; kNoSymbols: the class of attribute E (relational, MIN, MAX).
  SymbolClass Entity;
};

/// ORDER SELECT: row = mode - 1.
inline constexpr std::array<SelectModeInfo, 16> kSelectModeTable = {{
    {"E", kNoSymbols},
    {"NE", kNoSymbols},
    {"G", kNoSymbols},
    {"GE", kNoSymbols},
    {"L", kNoSymbols},
    {"LE", kNoSymbols},
    {"MIN", kNoSymbols},
    {"MAX", kNoSymbols},
    {"U", kFacilitySymbols},
    {"NU", kFacilitySymbols},
    {"SE", kStorageSymbols},
    {"SNE", kStorageSymbols},
    {"SF", kStorageSymbols},
    {"SNF", kStorageSymbols},
    {"LS", kLogicSymbols},
    {"LR", kLogicSymbols},
}};
constexpr bool IsRelationalSelect(int32_t mode) {
  return mode >= kSelectE && mode <= kSelectLE;
}

/// UNLINK operand C when the source says ALL: every member.
inline constexpr int32_t kUnlinkAll = kIntMax;
/// GENERATE operand D when the source leaves it out: no limit.
inline constexpr int32_t kGenerateNoLimit = kIntMax;

/// ASSIGN and SAVEVALUE operand B: what the value does to the target.
enum ModifyMode : int32_t {
  kModifySubtract = -1,  ///< "-": subtract
  kModifyReplace = 0,    ///< replace
  kModifyAdd = 1,        ///< "+": add
};

/// FUNCTION operand C: how the points' Y values are read. Absent (0) is the classic pair:
/// operand B's sign says continuous (n) or discrete (-n).
enum FunctionType : int32_t {
  kFunctionByPoints = 0,  ///< C or D
  kFunctionList = 1,      ///< L: the argument, truncated, is the position of the point taken
  kFunctionAttributeDiscrete = 2,    ///< E: as D, the Y values are operands evaluated on use
  kFunctionAttributeContinuous = 3,  ///< M: as C, the Y values are operands evaluated on use
};

// --- built-in functions of extended expressions -----------------------------------------------

/// Functions an extended expression may call (ORDER BUILTIN: kBuiltinTable follows this
/// order, which is the names' ascending order, for the halving search).
enum BuiltinFunction : uint8_t {
  kFnAbs = 1,          ///< ABS(x)
  kFnAtn,              ///< ATN(x): arc tangent, radians
  kFnBeta,             ///< Beta(s,min,max,shape1,shape2)
  kFnBinomial,         ///< Binomial(s,n,p): successes in n trials
  kFnCos,              ///< COS(x), radians
  kFnDiscreteUniform,  ///< DiscreteUniform(s,min,max): a whole number min..max
  kFnExp,              ///< EXP(x)
  kFnExponential,      ///< Exponential(s,locate,scale)
  kFnGamma,            ///< Gamma(s,locate,scale,shape)
  kFnGeometric,        ///< Geometric(s,p): failures before the first success
  kFnInt,              ///< INT(x): the whole part, towards zero
  kFnLog,              ///< LOG(x): natural logarithm
  kFnLogNormal,        ///< LogNormal(s,locate,scale,shape)
  kFnNegBinom,         ///< NegBinom(s,n,p): failures before the n-th success
  kFnNormal,           ///< Normal(s,mean,sd)
  kFnPoisson,          ///< Poisson(s,mean)
  kFnRvexpo,           ///< RVEXPO(s,mean)
  kFnRvnorm,           ///< RVNORM(s,mean,sd)
  kFnRvtri,            ///< RVTRI(s,min,mode,max)
  kFnSin,              ///< SIN(x), radians
  kFnSqr,              ///< SQR(x): square root
  kFnTan,              ///< TAN(x), radians
  kFnTriangular,       ///< Triangular(s,min,max,mode)
  kFnUniform,          ///< Uniform(s,min,max)
  kFnWeibull,          ///< Weibull(s,locate,scale,shape)
};
inline constexpr int kBuiltinCount = 25;

struct BuiltinInfo {
  std::string_view Name;  ///< upper case; a model may write it in any case
  uint8_t ArgCount;       ///< arguments, the stream included
  bool Draws;             ///< a distribution: argument 1 is the stream, RN s, drawn once
};

/// ORDER BUILTIN: row = code - 1.
inline constexpr std::array<BuiltinInfo, kBuiltinCount> kBuiltinTable = {{
    {"ABS", 1, false},      {"ATN", 1, false},        {"BETA", 5, true},
    {"BINOMIAL", 3, true},  {"COS", 1, false},        {"DISCRETEUNIFORM", 3, true},
    {"EXP", 1, false},      {"EXPONENTIAL", 3, true}, {"GAMMA", 4, true},
    {"GEOMETRIC", 2, true}, {"INT", 1, false},        {"LOG", 1, false},
    {"LOGNORMAL", 4, true}, {"NEGBINOM", 3, true},    {"NORMAL", 3, true},
    {"POISSON", 2, true},   {"RVEXPO", 2, true},      {"RVNORM", 3, true},
    {"RVTRI", 4, true},     {"SIN", 1, false},        {"SQR", 1, false},
    {"TAN", 1, false},      {"TRIANGULAR", 4, true},  {"UNIFORM", 3, true},
    {"WEIBULL", 4, true},
}};

// --- operands and statements -----------------------------------------------------------------

/// How an operand is given; the image and the processor's decoded operands share it.
enum OperandForm : uint8_t {
  kConstant = 0,   ///< Value
  kReference = 1,  ///< an entity or block number, given directly or by a parameter
  kAttribute = 2,  ///< a standard numerical attribute of an entity
  kAbsent = 3,     ///< left out in the source (the image only)
  /// Real: a number with a fraction (the extended dialect only).
  kRealConstant = 4,
  /// An expression, an ampervariable or a built-in function's call (the extended dialect
  /// only): Value is its index in ModelImage::Expressions.
  kExpression = 5,
};

struct TEntityRef {
  uint8_t IsParam = 0;      ///< 1: entity number is parameter ParamNumber of the moving transaction
  uint8_t ParamNumber = 0;  ///< 1..25 when IsParam
  int32_t Number = 0;       ///< entity or block number; 0 = none (omitted exit)
  TName Name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

struct TStatementOperand {
  uint8_t OperandForm = kAbsent;
  int32_t Value = 0;     ///< kConstant
  uint8_t AttrCode = 0;  ///< kAttribute: 1..kAttributeCount
  double Real = 0;       ///< kRealConstant
  TEntityRef Ref;        ///< kReference, kAttribute
};

struct TStatement {
  uint8_t StatementClass = 0;
  int32_t Number = 0;  ///< block number, or the defined entity's number, or 0
  TName Label{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t Kind = 0;
  std::array<TStatementOperand, kOperandSlots> Operands;  ///< A..H
  /// The source card the statement was read from; 0 for one the assembler added (an
  /// extended model's SIMULATE, START or END).
  int32_t Card = 0;
};

struct TFunctionPoint {
  double X = 0;
  double Y = 0;
};

struct TExpressionToken {
  uint8_t IsOperand = 0;
  char Operator = 0;  ///< + - * / @ ^
  TStatementOperand Operand;
};

/// The steps of an extended expression, in postfix order (ORDER EXPRESSION: kExpressionOps).
enum ExpressionOp : uint8_t {
  kOpValue = 1,  ///< push Operand's value (a number, an attribute, a parameter)
  kOpAmper,      ///< push ampervariable Index
  kOpNegate,     ///< unary minus
  kOpPower,      ///< ^
  kOpMultiply,   ///< * and #
  kOpDivide,     ///< /
  kOpIntDivide,  ///< \: the quotient truncated towards zero
  kOpModulo,     ///< @: the remainder of whole numbers
  kOpAdd,
  kOpSubtract,
  kOpG,  ///< comparisons: 1 or 0
  kOpGE,
  kOpE,
  kOpNE,
  kOpL,
  kOpLE,
  kOpAnd,   ///< &: 1 when both are not 0
  kOpOr,    ///< |: 1 when either is not 0
  kOpCall,  ///< built-in function Index over the ArgCount values on top
  /// MX$NAME(i,j): element row i, column j (the two values on top) of matrix Operand
  kOpMatrix,
};

struct TExpressionStep {
  uint8_t Op = 0;
  uint8_t ArgCount = 0;       ///< kOpCall
  int32_t Index = 0;          ///< kOpAmper: the ampervariable; kOpCall: a BuiltinFunction
  TStatementOperand Operand;  ///< kOpValue
};

/// The most values an expression keeps on its stack while it is evaluated; an assembly
/// refuses a deeper one, so evaluation needs no allocation.
inline constexpr int kMaxExpressionDepth = 32;

struct TExpression {
  std::vector<TExpressionStep> Steps;
};

/// An ampervariable (INTEGER &I, REAL &X): a named value of the model, 0 at the start.
struct TAmpervariable {
  std::string Name;  ///< upper case, without "&"
  bool Integer = false;
};

/// A picture of PUTPIC and BPUTPIC: its lines, the values its fields take and where they go.
struct TPicture {
  int32_t File = 0;  ///< 1-based index in ModelImage::Files; 0: the run's own output
  std::vector<std::string> Lines;
  std::vector<TStatementOperand> Values;  ///< each a constant or an expression
};

/// One assembly's result. Side tables are indexed by entity number (1-based; slot 0 unused).
struct ModelImage {
  std::vector<TStatement> StatementTable;  ///< statement i is StatementTable[i - 1]
  /// The points of function n, zero-padded to at least kMaxFunctionPoints; slots 0..30 at
  /// least, more when an extended model numbers its functions higher.
  std::vector<std::vector<TFunctionPoint>> FunctionPointTable =
      std::vector<std::vector<TFunctionPoint>>(kMaxFunctions + 1,
                                               std::vector<TFunctionPoint>(kMaxFunctionPoints));
  /// The tokens of variable n; slots 0..50 at least, more in an extended model.
  std::vector<std::array<TExpressionToken, kMaxExpressionTokens>> ExpressionTable =
      std::vector<std::array<TExpressionToken, kMaxExpressionTokens>>(kMaxVariables + 1);
  /// E and M functions: the Y operand of each point, by function number (empty otherwise);
  /// a constant Y stays in FunctionPointTable and its slot here is absent.
  std::vector<std::vector<TStatementOperand>> FunctionValueTable;
  /// The highest number the model gives an entity of each class (blocks: the block count), by
  /// name or directly; an extended run sizes its tables to hold them.
  std::array<int32_t, kBlockSymbols + 1> HighestNumber{};
  /// The extended names of more than 12 characters, in order of first reading.
  std::vector<std::string> LongNames;
  /// The symbolic names by class and entity number (block labels under kBlockSymbols), for
  /// results that show JOE rather than 1; the run itself never reads them.
  std::array<std::vector<std::string>, kBlockSymbols + 1> EntityNames;
  Dialect Language = Dialect::kClassic;
  // Extended: expressions, ampervariables, pictures and the files FILEDEF names.
  std::vector<TExpression> Expressions;
  std::vector<TAmpervariable> Ampervariables;
  std::vector<TPicture> Pictures;
  std::vector<std::string> Files;

  /// A name as the model writes it, without padding: a long name in full.
  std::string FullName(const TName& name) const;
  /// The TName that stands for LongNames[index].
  static TName LongName(size_t index);

  /// The model's name of entity `number` of `symbolClass`; empty when it has none.
  const std::string& EntityName(SymbolClass symbolClass, int number) const;

  int StatementCount() const { return static_cast<int>(StatementTable.size()); }
  /// 1-based, 1 <= i <= StatementCount().
  const TStatement& Statement(int i) const { return StatementTable[i - 1]; }
  void Clear();
};

}  // namespace orvela
