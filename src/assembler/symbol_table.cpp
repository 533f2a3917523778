// Symbol tables: adding entries while cards are read, numbering names after END,
// and writing the numbers into every reference that used a name.

#include <set>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

struct ClassLimits {
  int32_t Capacity;
  int LimitError;
  int DuplicateError;
};

// Index = class - 1, kept in the order of SymbolClass.
constexpr std::array<ClassLimits, kEntitySymbolClasses> kLimits = {{
    {50, 40, 0},    // chain
    {50, 31, 0},    // facility
    {30, 50, 51},   // function
    {250, 46, 0},   // logic switch
    {250, 44, 42},  // savevalue
    {50, 41, 42},   // storage
    {50, 29, 0},    // queue
    {50, 47, 48},   // table
    {50, 57, 56},   // variable
}};

std::string Key(const TName& name) {
  return std::string(name.begin(), name.end());
}

bool SameEntity(const TSymbolEntry& e, int32_t number, const TName& name) {
  if (!IsBlankName(name)) return e.Name == name;
  return number > 0 && e.Number == number;
}

int Find(const std::vector<TSymbolEntry>& table, int32_t number, const TName& name) {
  for (size_t i = 0; i < table.size(); ++i)
    if (SameEntity(table[i], number, name)) return static_cast<int>(i);
  return -1;
}

// The class whose names an attribute's argument gives; 0 when it names no entity.
int AttributeClass(uint8_t code) {
  switch (code) {
    case kAttrCA:
    case kAttrCC:
    case kAttrCH:
    case kAttrCM:
    case kAttrCT:
      return kChainSymbols;
    case kAttrF:
    case kAttrFC:
    case kAttrFR:
    case kAttrFT:
      return kFacilitySymbols;
    case kAttrFN:
      return kFunctionSymbols;
    case kAttrN:
    case kAttrW:
      return kBlockSymbols;
    case kAttrQ:
    case kAttrQA:
    case kAttrQC:
    case kAttrQM:
    case kAttrQT:
    case kAttrQX:
    case kAttrQZ:
      return kQueueSymbols;
    case kAttrR:
    case kAttrS:
    case kAttrSA:
    case kAttrSC:
    case kAttrSM:
    case kAttrSR:
    case kAttrST:
      return kStorageSymbols;
    case kAttrTB:
    case kAttrTC:
    case kAttrTD:
      return kTableSymbols;
    case kAttrV:
      return kVariableSymbols;
    case kAttrX:
      return kSavevalueSymbols;
    default:  // C1, M1, MP, P, PR, RN
      return 0;
  }
}

int OperandCount(int32_t kind) {
  // Kept in the order of StatementKind.
  static constexpr std::array<int, kStatementKindCount> kCounts = {
      2, 3, 5, 1, 0, 1, 2, 3, 5, 2, 1, 2, 2, 0, 1, 1, 0, 3, 1, 0, 2, 1, 4, 1, 1, 4, 3, 4, 1};
  return kind >= 1 && kind <= kStatementKindCount ? kCounts[kind - 1] : 0;
}

// The class of a direct reference in slot `slot` (0-based) of a statement.
int ReferenceClass(const TStatement& st, int slot) {
  if (st.Kind == kClear) return kSavevalueSymbols;
  if (slot == 0) {
    switch (st.Kind) {
      case kDepart:
      case kQueue:
        return kQueueSymbols;
      case kEnter:
      case kLeave:
        return kStorageSymbols;
      case kInitial:
      case kSavevalue:
        return kSavevalueSymbols;
      case kLink:
      case kUnlink:
        return kChainSymbols;
      case kRelease:
      case kSeize:
        return kFacilitySymbols;
      case kTabulate:
        return kTableSymbols;
      default:
        break;
    }
  }
  if (slot == 1 && st.Kind == kGate) {
    switch (st.Operands[0].Value) {
      case 1:
      case 2:
        return kLogicSymbols;
      case 3:
      case 4:
      case 5:
      case 6:
        return kStorageSymbols;
      default:
        return kFacilitySymbols;
    }
  }
  if (slot == 1 && st.Kind == kLogic) return kLogicSymbols;
  return kBlockSymbols;
}

void ResolveName(AssemblerState& s, int symbolClass, const TName& name, int32_t& number) {
  if (number != 0) return;
  if (symbolClass == kBlockSymbols) {
    auto it = s.BlockByLabel.find(Key(name));
    if (it != s.BlockByLabel.end()) {
      number = it->second;
      return;
    }
  } else {
    for (const TSymbolEntry& e : s.Table(symbolClass)) {
      if (e.Name == name) {
        number = e.Number;
        return;
      }
    }
  }
  WriteFatalLine(s, symbolClass, name);
}

void ResolveOperand(AssemblerState& s, TStatementOperand& op, int referenceClass) {
  if (op.Ref.IsParam != 0 || IsBlankName(op.Ref.Name)) return;
  if (op.OperandForm == kReference) {
    ResolveName(s, referenceClass, op.Ref.Name, op.Ref.Number);
  } else if (op.OperandForm == kAttribute) {
    int attributeClass = AttributeClass(op.AttrCode);
    if (attributeClass != 0) ResolveName(s, attributeClass, op.Ref.Name, op.Ref.Number);
  }
}

}  // namespace

void BlockLabelStep(AssemblerState& s) {
  TStatement& st = s.Statement();
  if (!IsBlankName(s.LabelName)) {
    auto it = s.BlockByLabel.find(Key(s.LabelName));
    if (it != s.BlockByLabel.end()) {
      if (!s.StartSeen) {
        ReportError(s, 34);
        return;
      }
      st.StatementClass = kBlockClass;
      st.Number = it->second;
      return;
    }
  }
  if (s.BlockCount() + 1 > kMaxBlocks) {
    ReportError(s, 7);
    return;
  }
  if (s.LabelNumber != 0) {
    ReportError(s, 33);
    return;
  }
  s.BlockLabels.push_back(s.LabelName);
  if (!IsBlankName(s.LabelName)) s.BlockByLabel.emplace(Key(s.LabelName), s.BlockCount());
  st.StatementClass = kBlockClass;
  st.Number = s.BlockCount();
}

void EntityUse(AssemblerState& s, int symbolClass, const TStatementOperand& operand) {
  if (s.StopReading || operand.OperandForm != kReference || operand.Ref.IsParam != 0) return;
  const ClassLimits& limits = kLimits[symbolClass - 1];
  if (operand.Ref.Number > limits.Capacity) {
    ReportError(s, limits.LimitError);
    return;
  }
  std::vector<TSymbolEntry>& table = s.Table(symbolClass);
  if (Find(table, operand.Ref.Number, operand.Ref.Name) >= 0) return;
  if (static_cast<int32_t>(table.size()) + 1 > limits.Capacity) {
    ReportError(s, limits.LimitError);
    return;
  }
  table.push_back(
      TSymbolEntry{IsBlankName(operand.Ref.Name) ? operand.Ref.Number : 0, operand.Ref.Name});
}

void RangeCheck(AssemblerState& s, const TStatementOperand& operand, int32_t limit, int error) {
  if (s.StopReading || operand.OperandForm != kReference || operand.Ref.IsParam != 0) return;
  if (operand.Ref.Number > limit) ReportError(s, error);
}

int EntityDefinition(AssemblerState& s, int symbolClass, int32_t number, const TName& name) {
  if (s.StopReading) return -1;
  const ClassLimits& limits = kLimits[symbolClass - 1];
  if (number == 0 && IsBlankName(name) && symbolClass != kSavevalueSymbols) {
    ReportError(s, 19);
    return -1;
  }
  std::vector<TSymbolEntry>& table = s.Table(symbolClass);
  int found = Find(table, number, name);
  if (found >= 0) {
    if (!s.StartSeen) {
      ReportError(s, limits.DuplicateError);
      return -1;
    }
    return found;
  }
  if (static_cast<int32_t>(table.size()) + 1 > limits.Capacity || number > limits.Capacity) {
    ReportError(s, limits.LimitError);
    return -1;
  }
  table.push_back(TSymbolEntry{IsBlankName(name) ? number : 0, name});
  if (symbolClass == kFunctionSymbols) s.FunctionPoints.emplace_back();
  if (symbolClass == kVariableSymbols) s.VariableTokens.emplace_back();
  return static_cast<int>(table.size()) - 1;
}

void NumberSymbols(AssemblerState& s) {
  for (int symbolClass = 1; symbolClass <= kEntitySymbolClasses; ++symbolClass) {
    std::vector<TSymbolEntry>& table = s.Table(symbolClass);
    std::set<int32_t> used;
    for (const TSymbolEntry& e : table)
      if (e.Number != 0) used.insert(e.Number);
    int32_t candidate = 1;
    for (TSymbolEntry& e : table) {
      while (used.count(candidate)) ++candidate;
      if (e.Number == 0) {
        e.Number = candidate;
        used.insert(candidate);
        ++candidate;
      }
    }
    WriteSymbolDump(s, symbolClass);
  }
  // Side tables go under the entity numbers, now final.
  const auto& functions = s.Table(kFunctionSymbols);
  for (size_t i = 0; i < functions.size(); ++i) {
    int32_t n = functions[i].Number;
    if (n < 1 || n > kMaxFunctions) continue;
    auto& points = s.Image->FunctionPointTable[n];
    points.fill(TFunctionPoint{});
    for (size_t k = 0; k < s.FunctionPoints[i].size() && k < points.size(); ++k)
      points[k] = s.FunctionPoints[i][k];
  }
  const auto& variables = s.Table(kVariableSymbols);
  for (size_t i = 0; i < variables.size(); ++i) {
    int32_t n = variables[i].Number;
    if (n < 1 || n > kMaxVariables) continue;
    auto& tokens = s.Image->ExpressionTable[n];
    tokens.fill(TExpressionToken{});
    for (size_t k = 0; k < s.VariableTokens[i].size() && k < tokens.size(); ++k)
      tokens[k] = s.VariableTokens[i][k];
  }
}

void ResolveReferences(AssemblerState& s) {
  std::set<int32_t> variablesDone;
  for (TStatement& st : s.Image->StatementTable) {
    switch (st.Kind) {
      case kFunction:
        ResolveName(s, kFunctionSymbols, st.Label, st.Number);
        break;
      case kStorage:
        ResolveName(s, kStorageSymbols, st.Label, st.Number);
        break;
      case kTable:
        ResolveName(s, kTableSymbols, st.Label, st.Number);
        break;
      case kVariable:
        ResolveName(s, kVariableSymbols, st.Label, st.Number);
        break;
      default:
        break;
    }
    // A variable defined again after START shares its tokens: resolve them once.
    if (st.Kind == kVariable && st.Number >= 1 && st.Number <= kMaxVariables &&
        variablesDone.insert(st.Number).second) {
      auto& tokens = s.Image->ExpressionTable[st.Number];
      int count = std::min<int>(st.Operands[0].Value, kMaxExpressionTokens);
      for (int k = 0; k < count; ++k)
        if (tokens[k].IsOperand && tokens[k].Operand.OperandForm == kAttribute)
          ResolveOperand(s, tokens[k].Operand, 0);
    }
    int count = OperandCount(st.Kind);
    for (int slot = 0; slot < count; ++slot)
      ResolveOperand(s, st.Operands[slot], ReferenceClass(st, slot));
  }
}

}  // namespace orvela
