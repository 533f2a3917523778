#pragma once

// The compiled model image: the only thing the assembler hands to the processor.
// Every symbolic name is already replaced by its number; the processor reads
// `Number` and never `Name`.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace orvela {

inline constexpr int kNameLength = 12;
inline constexpr int kMaxStatements = 1500;
inline constexpr int kMaxBlocks = 1500;
inline constexpr int kMaxFunctions = 30;
inline constexpr int kMaxFunctionPoints = 40;
inline constexpr int kMaxVariables = 50;
inline constexpr int kMaxExpressionTokens = 50;
inline constexpr int32_t kIntMax = 2147483647;

/// Symbolic name: 12 characters, upper case, blank-padded; all blanks = given by number.
using TName = std::array<char, kNameLength>;

TName MakeName(std::string_view text);
/// The name without its padding blanks.
std::string NameText(const TName& name);
bool IsBlankName(const TName& name);

/// Statement type codes: positions of the statement names in alphabetical order.
/// Kept in the same order as kStatementNames.
enum StatementKind : int32_t {
  kAdvance = 1,
  kAssign,     // 2
  kClear,      // 3
  kDepart,     // 4
  kEnd,        // 5
  kEnter,      // 6
  kFunction,   // 7
  kGate,       // 8
  kGenerate,   // 9
  kInitial,    // 10
  kLeave,      // 11
  kLink,       // 12
  kLogic,      // 13
  kMark,       // 14
  kQueue,      // 15
  kRelease,    // 16
  kReset,      // 17
  kSavevalue,  // 18
  kSeize,      // 19
  kSimulate,   // 20
  kStart,      // 21
  kStorage,    // 22
  kTable,      // 23
  kTabulate,   // 24
  kTerminate,  // 25
  kTest,       // 26
  kTransfer,   // 27
  kUnlink,     // 28
  kVariable,   // 29
};
inline constexpr int kStatementKindCount = 29;

/// Statement names, index = code - 1 (same order as StatementKind).
extern const std::array<const char*, kStatementKindCount> kStatementNames;

/// Standard numerical attribute codes: positions of the 37 attribute names in
/// alphabetical order (C1 = 1 .. X = 37). Index = code - 1.
inline constexpr int kAttributeCount = 37;
extern const std::array<const char*, kAttributeCount> kAttributeNames;

/// Attribute codes, kept in the same order as kAttributeNames.
enum AttributeCode : uint8_t {
  kAttrC1 = 1,  // 1
  kAttrCA,  // 2
  kAttrCC,  // 3
  kAttrCH,  // 4
  kAttrCM,  // 5
  kAttrCT,  // 6
  kAttrF,  // 7
  kAttrFC,  // 8
  kAttrFN,  // 9
  kAttrFR,  // 10
  kAttrFT,  // 11
  kAttrM1,  // 12
  kAttrMP,  // 13
  kAttrN,  // 14
  kAttrP,  // 15
  kAttrPR,  // 16
  kAttrQ,  // 17
  kAttrQA,  // 18
  kAttrQC,  // 19
  kAttrQM,  // 20
  kAttrQT,  // 21
  kAttrQX,  // 22
  kAttrQZ,  // 23
  kAttrR,  // 24
  kAttrRN,  // 25
  kAttrS,  // 26
  kAttrSA,  // 27
  kAttrSC,  // 28
  kAttrSM,  // 29
  kAttrSR,  // 30
  kAttrST,  // 31
  kAttrTB,  // 32
  kAttrTC,  // 33
  kAttrTD,  // 34
  kAttrV,  // 35
  kAttrW,  // 36
  kAttrX,  // 37
};

enum StatementClass : uint8_t { kDefinitionClass = 0, kBlockClass = 1, kControlClass = 2 };
StatementClass ClassOfKind(int32_t kind);

enum OperandForm : uint8_t { kConstant = 0, kReference = 1, kAttribute = 2, kAbsent = 3 };

struct TEntityRef {
  uint8_t IsParam = 0;      ///< 1: entity number is parameter ParamNumber of the moving transaction
  uint8_t ParamNumber = 0;  ///< 1..25 when IsParam
  int32_t Number = 0;       ///< entity or block number; 0 = none (omitted exit)
  TName Name{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
};

struct TStatementOperand {
  uint8_t OperandForm = kAbsent;
  int32_t Value = 0;     ///< kConstant
  uint8_t AttrCode = 0;  ///< kAttribute: 1..37
  TEntityRef Ref;        ///< kReference, kAttribute
};

struct TStatement {
  uint8_t StatementClass = 0;
  int32_t Number = 0;  ///< block number, or the defined entity's number, or 0
  TName Label{' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' ', ' '};
  int32_t Kind = 0;
  std::array<TStatementOperand, 5> Operands;  ///< A..E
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

/// One assembly's result. Side tables are indexed by entity number (1-based; slot 0 unused).
struct ModelImage {
  std::vector<TStatement> StatementTable;  ///< statement i is StatementTable[i - 1]
  std::vector<std::array<TFunctionPoint, kMaxFunctionPoints>> FunctionPointTable =
      std::vector<std::array<TFunctionPoint, kMaxFunctionPoints>>(kMaxFunctions + 1);
  std::vector<std::array<TExpressionToken, kMaxExpressionTokens>> ExpressionTable =
      std::vector<std::array<TExpressionToken, kMaxExpressionTokens>>(kMaxVariables + 1);

  int StatementCount() const { return static_cast<int>(StatementTable.size()); }
  /// 1-based, 1 <= i <= StatementCount().
  const TStatement& Statement(int i) const { return StatementTable[i - 1]; }
  void Clear();
};

}  // namespace orvela
