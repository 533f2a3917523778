// Definition statements (FUNCTION with its point cards, INITIAL, STORAGE, TABLE, VARIABLE
// with its postfix expression) and control statements (CLEAR, END, RESET, SIMULATE, START).

#include <string_view>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

bool RequireBlank(AssemblerState& s) {
  if (s.StopReading) return false;
  if (s.CurrentChar != ' ') {
    ReportError(s, kAsmExpectedBlank);
    return false;
  }
  NextChar(s);
  return !s.StopReading;
}

void ExpectBlank(AssemblerState& s) {
  if (!s.StopReading && s.CurrentChar != ' ') ReportError(s, kAsmExpectedBlank);
}

bool ExpectComma(AssemblerState& s) {
  if (s.StopReading) return false;
  if (s.CurrentChar != ',') {
    ReportError(s, kAsmExpectedComma);
    return false;
  }
  return true;
}

void ReadFunctionPoints(AssemblerState& s, int n, std::vector<TFunctionPoint>& points) {
  int i = 0;
  while (i < n && !s.StopReading) {
    s.Listing->Write("     ");
    WriteCardText(s);
    s.Listing->WriteLn();
    ReadCard(s);
    NextChar(s);
    while (s.CurrentChar == ' ' && !s.StopReading) NextChar(s);
    while (!s.StopReading) {
      TFunctionPoint p;
      p.X = ReadReal(s);
      if (!ExpectComma(s)) return;
      NextChar(s);
      p.Y = ReadReal(s);
      if (s.StopReading) return;
      ++i;
      points.push_back(p);
      if (s.CurrentChar != ' ' && s.CurrentChar != '/') return ReportError(s, kAsmPointSeparator);
      if (s.CurrentChar == '/' && i < n) NextChar(s);
      // A blank (after the last point of a card, or after its "/") ends the card.
      if (s.StopReading || s.CurrentChar == ' ' || i == n) break;
    }
  }
}

void EncodeFunction(AssemblerState& s) {
  int entry = EntityDefinition(s, kFunctionSymbols, s.LabelNumber, s.LabelName);
  if (entry < 0 || !RequireBlank(s)) return;
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kValue, ops[0]);
  if (s.StopReading) return;
  if (ops[0].OperandForm != kAttribute) return ReportError(s, kAsmBadOperand);
  if (ops[0].Ref.IsParam) return ReportError(s, kAsmFunctionArgument);
  if (!ExpectComma(s)) return;
  NextChar(s);
  if (s.StopReading) return;
  char type = s.CurrentChar;
  if (type != 'C' && type != 'D') return ReportError(s, kAsmFunctionType);
  NextChar(s);
  int32_t n = ReadInteger(s, IntegerMode::kGeneral);
  if (s.StopReading) return;
  if (n > s.Limits->FunctionPoints) return ReportError(s, kAsmPointLimit);
  if (s.CurrentChar != ' ') return ReportError(s, kAsmExpectedBlank);
  ops[1] = ConstantOperand(type == 'C' ? n : -n);
  std::vector<TFunctionPoint> points;
  ReadFunctionPoints(s, n, points);
  // A function defined again after START keeps one point list: the latest definition's.
  if (!s.StopReading) s.FunctionPoints[entry] = std::move(points);
}

void EncodeInitial(AssemblerState& s) {
  if (s.LabelNumber != 0 || !IsBlankName(s.LabelName)) return ReportError(s, kAsmInitialLabel);
  if (!RequireBlank(s)) return;
  if (s.CurrentChar != 'X') return ReportError(s, kAsmExpectedX);
  NextChar(s);
  TEntityRef ref = ReadReference(s, true);
  if (s.StopReading) return;
  if (ref.IsParam) return ReportError(s, kAsmBadReference);
  if (!ExpectComma(s)) return;
  if (EntityDefinition(s, kSavevalueSymbols, ref.Number, ref.Name) < 0) return;
  auto& ops = s.Statement().Operands;
  ops[0].OperandForm = kReference;
  ops[0].Ref = ref;
  NextChar(s);
  int32_t sign = 1;
  if (s.CurrentChar == '-' && !s.StopReading) {
    sign = -1;
    NextChar(s);
  }
  int32_t value = ReadInteger(s, IntegerMode::kGeneral);
  ExpectBlank(s);
  ops[1] = ConstantOperand(sign * value);
}

void EncodeStorage(AssemblerState& s) {
  if (EntityDefinition(s, kStorageSymbols, s.LabelNumber, s.LabelName) < 0) return;
  if (!RequireBlank(s)) return;
  s.Statement().Operands[0] = ConstantOperand(ReadInteger(s, IntegerMode::kGeneral));
}

void EncodeTable(AssemblerState& s) {
  if (EntityDefinition(s, kTableSymbols, s.LabelNumber, s.LabelName) < 0) return;
  if (!RequireBlank(s)) return;
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kValue, ops[0]);
  if (!ExpectComma(s)) return;
  if (ops[0].OperandForm != kAttribute) return ReportError(s, kAsmExpectedValue);
  if (ops[0].Ref.IsParam) return ReportError(s, kAsmTableArgument);
  for (int slot = 1; slot <= 3; ++slot) {
    NextChar(s);
    ops[slot] = ConstantOperand(ReadInteger(s, IntegerMode::kGeneral));
    if (slot < 3 && !ExpectComma(s)) return;
  }
  ExpectBlank(s);
}

// Recursive descent that emits postfix tokens as it goes.
struct ExpressionReader {
  AssemblerState& s;
  std::vector<TExpressionToken>& tokens;

  void Append(const TExpressionToken& token) {
    if (s.StopReading) return;
    if (static_cast<int>(tokens.size()) >= kMaxExpressionTokens)
      return ReportError(s, kAsmExpressionLimit);
    tokens.push_back(token);
  }
  void AppendOperator(char op) {
    TExpressionToken t;
    t.IsOperand = 0;
    t.Operator = op;
    Append(t);
  }
  void Expression() {
    Term();
    while (!s.StopReading && (s.CurrentChar == '+' || s.CurrentChar == '-')) {
      char op = s.CurrentChar;
      NextChar(s);
      Term();
      AppendOperator(op);
    }
  }
  void Term() {
    Factor();
    while (!s.StopReading && (s.CurrentChar == '*' || s.CurrentChar == '/' ||
                              s.CurrentChar == '@' || s.CurrentChar == '^')) {
      char op = s.CurrentChar;
      NextChar(s);
      Factor();
      AppendOperator(op);
    }
  }
  void Factor() {
    if (s.StopReading) return;
    if (s.CurrentChar == '(') {
      NextChar(s);
      Expression();
      if (s.StopReading) return;
      if (s.CurrentChar != ')') return ReportError(s, kAsmMissingParenthesis);
      NextChar(s);
      return;
    }
    TExpressionToken t;
    t.IsOperand = 1;
    ReadOperand(s, OperandMode::kValue, t.Operand);
    Append(t);
  }
};

void EncodeVariable(AssemblerState& s) {
  int entry = EntityDefinition(s, kVariableSymbols, s.LabelNumber, s.LabelName);
  if (entry < 0 || !RequireBlank(s)) return;
  std::vector<TExpressionToken> tokens;
  ExpressionReader{s, tokens}.Expression();
  ExpectBlank(s);
  if (s.StopReading) return;
  s.Statement().Operands[0] = ConstantOperand(static_cast<int32_t>(tokens.size()));
  // As with functions, a variable defined again after START keeps the latest tokens.
  s.VariableTokens[entry] = std::move(tokens);
}

void EncodeClear(AssemblerState& s) {
  if (!RequireBlank(s)) return;
  auto& ops = s.Statement().Operands;
  for (int slot = 0; slot < 5 && !s.StopReading; ++slot) {
    char c = s.CurrentChar;
    if (c == ' ' || c == '\r') {
      ops[slot] = ExitOperand(0);
      continue;
    }
    if (c != 'X') return ReportError(s, kAsmExpectedX);
    NextChar(s);
    TEntityRef ref = ReadReference(s, true);
    if (s.StopReading) return;
    if (ref.IsParam) return ReportError(s, kAsmClearParameter);
    if (ref.Number > s.Limits->ClearedSavevalue) return ReportError(s, kAsmClearRange);
    if (s.CurrentChar != ' ' && s.CurrentChar != ',')
      return ReportError(s, kAsmExpectedBlankOrComma);
    ops[slot].OperandForm = kReference;
    ops[slot].Ref = ref;
    if (s.CurrentChar == ',') {
      NextChar(s);
      if (s.CurrentChar == ' ' && !s.StopReading) return ReportError(s, kAsmExpectedBlank);
    }
  }
}

void EncodeStart(AssemblerState& s) {
  s.StartSeen = true;
  if (!RequireBlank(s)) return;
  auto& ops = s.Statement().Operands;
  ops[0] = ConstantOperand(ReadInteger(s, IntegerMode::kGeneral));
  if (s.StopReading) return;
  if (s.CurrentChar == ' ') {
    ops[1] = ConstantOperand(1);
    return;
  }
  NextChar(s);
  if (s.StopReading) return;
  for (char expected : std::string_view("NP ")) {
    if (s.StopReading) return;
    if (s.CurrentChar != expected) return ReportError(s, kAsmBadOperand);
    if (expected != ' ') NextChar(s);
  }
  ops[1] = ConstantOperand(0);
}

}  // namespace

void EncodeDefinition(AssemblerState& s) {
  switch (s.StatementKind) {
    case kFunction:
      EncodeFunction(s);
      break;
    case kInitial:
      EncodeInitial(s);
      break;
    case kStorage:
      EncodeStorage(s);
      break;
    case kTable:
      EncodeTable(s);
      break;
    case kVariable:
      EncodeVariable(s);
      break;
    default:
      break;
  }
}

void EncodeControl(AssemblerState& s) {
  switch (s.StatementKind) {
    case kClear:
      EncodeClear(s);
      break;
    case kStart:
      EncodeStart(s);
      break;
    default:
      if (s.CurrentChar != ' ') return ReportError(s, kAsmExpectedBlank);
      if (s.StatementKind == kEnd) s.StopReading = true;
      break;
  }
}

}  // namespace orvela
