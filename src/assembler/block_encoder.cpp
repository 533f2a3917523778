// Operand fields of the block statements, into the slots of the current statement.

#include <string>
#include <string_view>

#include "assembler/assembler_state.h"

namespace orvela {

namespace {

constexpr int32_t kMaxPriority = 127;
constexpr int32_t kIntMin = -kIntMax - 1;

bool IsBlankOrCr(char c) {
  return c == ' ' || c == '\r';
}
bool IsDirect(const TStatementOperand& op) {
  return op.OperandForm == kReference && op.Ref.IsParam == 0;
}

// Requires the blank after the operation and moves to the operand field.
bool OperandFieldStart(AssemblerState& s) {
  if (s.StopReading) return false;
  if (s.CurrentChar != ' ') {
    ReportError(s, kAsmExpectedBlank);
    return false;
  }
  NextChar(s);
  return !s.StopReading;
}

// Matches `text` character by character from the cursor; the cursor stops at a mismatch,
// or on the last character of `text` when all match.
bool Expect(AssemblerState& s, std::string_view text) {
  for (size_t i = 0; i < text.size(); ++i) {
    if (s.StopReading || s.CurrentChar != text[i]) return false;
    if (i + 1 < text.size()) NextChar(s);
  }
  return !s.StopReading;
}

// The mode word of GATE, LOGIC and TEST into slot A, as its code in `modes` (one of the
// first `known` when that is given); the cursor ends past its blank.
template <class ModeTable>
void ModeWord(AssemblerState& s, const ModeTable& modes, int known = 0) {
  std::string word;
  for (;;) {
    if (s.StopReading) return;
    if (word.size() >= static_cast<size_t>(kNameLength)) {
      ReportError(s, kAsmModeTooLong);
      return;
    }
    word.push_back(s.CurrentChar);
    if (!IsLetter(s.CurrentChar)) break;
    NextChar(s);
  }
  if (word.back() != ' ') {
    ReportError(s, kAsmExpectedBlank);
    return;
  }
  word.pop_back();
  const int code = CodeOfName(modes, word);
  if (code == 0 || (known > 0 && code > known)) {
    ReportError(s, kAsmUnknownMode);
    return;
  }
  s.Statement().Operands[0] = ConstantOperand(code);
  NextChar(s);
}

// An exit slot after a comma: absent stays an exit, "no exit" or the next block.
void ReadExit(AssemblerState& s, TStatementOperand& slot, int32_t whenAbsent) {
  ReadOperand(s, OperandMode::kReference, slot);
  if (s.StopReading) return;
  if (slot.OperandForm == kAbsent) slot = ExitOperand(whenAbsent);
  if (IsDirect(slot) && slot.Ref.Number > s.Limit(kBlockSymbols)) ReportError(s, kAsmBlockLimit);
}

void ExpectBlank(AssemblerState& s) {
  if (!s.StopReading && s.CurrentChar != ' ') ReportError(s, kAsmExpectedBlank);
}

void EncodeAdvance(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  for (int i = 0; i < 2 && !s.StopReading; ++i) {
    ReadOperand(s, OperandMode::kValue, ops[i]);
    if (s.StopReading) return;
    if (ops[i].OperandForm == kAbsent) {
      if (i == 0) return ReportError(s, kAsmMissingOperand);
      ops[i] = ConstantOperand(0);
    }
    if (s.CurrentChar == ',') {
      if (i == 1) return ReportError(s, kAsmExpectedBlank);
      NextChar(s);
      if (s.CurrentChar == ' ') return ReportError(s, kAsmExpectedBlank);
    }
  }
}

void EncodeGenerate(AssemblerState& s) {
  static constexpr std::array<int32_t, 5> kDefaults = {0, 0, 0, kGenerateNoLimit, 0};
  auto& ops = s.Statement().Operands;
  for (int i = 0; i < 5 && !s.StopReading; ++i) {
    ReadOperand(s, OperandMode::kValue, ops[i]);
    if (s.StopReading) return;
    if (ops[i].OperandForm == kAbsent) {
      // Extended: GENERATE ,,,n makes its n transactions at once.
      if (i == 0 && s.Options.Language == Dialect::kClassic)
        return ReportError(s, kAsmMissingOperand);
      ops[i] = ConstantOperand(kDefaults[i]);
    }
    // Nothing moves through a GENERATE whose parameters could be read.
    if (ops[i].OperandForm == kAttribute && ops[i].Ref.IsParam)
      return ReportError(s, kAsmGenerateParameter);
    if (i == 4 && ops[i].OperandForm == kConstant &&
        (ops[i].Value < 0 || ops[i].Value > kMaxPriority))
      return ReportError(s, kAsmPriorityRange);
    if (s.CurrentChar == ',') {
      if (i == 4) return ReportError(s, kAsmExpectedBlank);
      NextChar(s);
      if (s.CurrentChar == ' ') return ReportError(s, kAsmExpectedBlank);
    }
  }
}

// The `+` or `-` after the operand A of ASSIGN, SAVEVALUE and MSAVEVALUE (or none) into
// `slot`, and the cursor on the comma before the next operand; anything else is `otherwise`.
bool ReadModifier(AssemblerState& s, TStatementOperand& slot, AssemblerError otherwise) {
  switch (s.CurrentChar) {
    case '+':
    case '-':
      slot = ConstantOperand(s.CurrentChar == '+' ? kModifyAdd : kModifySubtract);
      NextChar(s);
      if (s.StopReading) return false;
      if (s.CurrentChar != ',') {
        ReportError(s, kAsmExpectedComma);
        return false;
      }
      return true;
    case ',':
      slot = ConstantOperand(kModifyReplace);
      return true;
    default:
      ReportError(s, otherwise);
      return false;
  }
}

void EncodeAssignSavevalue(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kReference, ops[0]);
  if (s.StopReading) return;
  // Extended: ASSIGN NAME names a parameter, numbered after END.
  const bool named = !IsBlankName(ops[0].Ref.Name) && s.Options.Language == Dialect::kExtended;
  if (s.StatementKind == kAssign && ops[0].OperandForm == kReference &&
      (ops[0].Ref.IsParam || (ops[0].Ref.Number == 0 && !named)))
    return ReportError(s, kAsmAssignTarget);
  if (!ReadModifier(s, ops[1], kAsmBadOperand)) return;
  NextChar(s);
  ReadOperand(s, OperandMode::kValue, ops[2]);
  if (s.StopReading) return;
  if (ops[2].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  ExpectBlank(s);
}

// Extended: MSAVEVALUE A[+-],B,C,D: element row B, column C of matrix A becomes D, or D is
// added to or subtracted from it.
void EncodeMsavevalue(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  if (s.CurrentChar == ',' || s.CurrentChar == '+' || s.CurrentChar == '-')
    return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, ops[0]);
  if (s.StopReading) return;
  if (!ReadModifier(s, ops[1], kAsmExpectedComma)) return;
  for (int slot = 2; slot <= 4; ++slot) {
    NextChar(s);
    ReadOperand(s, OperandMode::kValue, ops[static_cast<size_t>(slot)]);
    if (s.StopReading) return;
    if (ops[static_cast<size_t>(slot)].OperandForm == kAbsent)
      return ReportError(s, kAsmMissingOperand);
    if (slot < 4 && s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  }
  ExpectBlank(s);
  RangeCheck(s, ops[0], kMatrixSymbols);
}

void EncodeSingle(AssemblerState& s) {
  if (IsBlankOrCr(s.CurrentChar)) return ReportError(s, kAsmMissingOperand);
  TStatementOperand& a = s.Statement().Operands[0];
  ReadOperand(s, OperandMode::kReference, a);
  if ((s.StatementKind == kEnter || s.StatementKind == kLeave || s.StatementKind == kTabulate) &&
      s.CurrentChar == ',' && s.Options.Language == Dialect::kExtended) {
    // Extended: ENTER A,B and LEAVE A,B take or give back B units; TABULATE A,B counts its
    // observation B times.
    TStatementOperand& b = s.Statement().Operands[1];
    NextChar(s);
    ReadOperand(s, OperandMode::kValue, b);
    if (s.StopReading) return;
    if (b.OperandForm == kAbsent) b = ConstantOperand(1);
    if (b.OperandForm == kConstant && b.Value < 1) return ReportError(s, kAsmBadOperand);
  }
  ExpectBlank(s);
  if (s.StopReading) return;
  switch (s.StatementKind) {
    case kQueue:
      EntityUse(s, kQueueSymbols, a);
      break;
    case kSeize:
      EntityUse(s, kFacilitySymbols, a);
      break;
    case kDepart:
      RangeCheck(s, a, kQueueSymbols);
      break;
    case kEnter:
    case kLeave:
      RangeCheck(s, a, kStorageSymbols);
      break;
    case kRelease:
    case kReturn:
      RangeCheck(s, a, kFacilitySymbols);
      break;
    case kFavail:
      EntityUse(s, kFacilitySymbols, a);
      break;
    case kSavail:
    case kSunavail:
      RangeCheck(s, a, kStorageSymbols);
      break;
    case kTabulate:
      RangeCheck(s, a, kTableSymbols);
      break;
    default:
      break;
  }
}

void EncodeGate(AssemblerState& s) {
  // The modes after U are the extended dialect's.
  ModeWord(s, kGateModeTable, s.Options.Language == Dialect::kClassic ? kClassicGateModes : 0);
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kReference, ops[1]);
  if (s.StopReading) return;
  if (s.CurrentChar == ' ') {
    ops[2] = ExitOperand(0);
  } else if (s.CurrentChar == ',') {
    NextChar(s);
    ReadExit(s, ops[2], 0);
    ExpectBlank(s);
  } else {
    ReportError(s, kAsmExpectedComma);
  }
}

void EncodeLink(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kReference, ops[0]);
  EntityUse(s, kChainSymbols, ops[0]);
  if (s.StopReading) return;
  if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  NextChar(s);
  if (s.StopReading) return;
  char c = s.CurrentChar;
  if (c == 'F' || c == 'L') {
    if (!Expect(s, c == 'F' ? "FIFO " : "LIFO ")) return ReportError(s, kAsmLinkOrdering);
    ops[1] = ConstantOperand(c == 'F' ? kLinkFifo : kLinkLifo);
  } else if (IsDigit(c)) {
    ops[1] = ConstantOperand(ReadInteger(s, IntegerMode::kParameter));
  } else if (c == 'P') {
    NextChar(s);
    ops[1] = ConstantOperand(ReadInteger(s, IntegerMode::kParameter));
  } else {
    ReportError(s, kAsmLinkOrdering);
  }
}

void EncodeLogic(AssemblerState& s) {
  ModeWord(s, kLogicOperationNames);
  TStatementOperand& b = s.Statement().Operands[1];
  ReadOperand(s, OperandMode::kReference, b);
  ExpectBlank(s);
  if (s.StopReading) return;
  if (b.OperandForm == kAbsent) return ReportError(s, kAsmBadReference);
  EntityUse(s, kLogicSymbols, b);
}

void EncodeTerminate(AssemblerState& s) {
  TStatementOperand& a = s.Statement().Operands[0];
  if (IsBlankOrCr(s.CurrentChar)) {
    a = ConstantOperand(0);
    return;
  }
  ReadOperand(s, OperandMode::kValue, a);
  ExpectBlank(s);
}

void EncodeTest(AssemblerState& s) {
  ModeWord(s, kTestRelationNames);
  auto& ops = s.Statement().Operands;
  ReadOperand(s, OperandMode::kValue, ops[1]);
  if (s.StopReading) return;
  if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  if (ops[1].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  NextChar(s);
  ReadOperand(s, OperandMode::kValue, ops[2]);
  if (s.StopReading) return;
  if (ops[2].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  if (s.CurrentChar == ' ') {
    ops[3] = ExitOperand(0);
  } else if (s.CurrentChar == ',') {
    NextChar(s);
    ReadExit(s, ops[3], 0);
    ExpectBlank(s);
  } else {
    ReportError(s, kAsmExpectedComma);
  }
}

void EncodeTransferMode(AssemblerState& s);

void EncodeTransfer(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  const int32_t nextBlock = s.BlockCount() + 1;
  char c = s.CurrentChar;
  if (c == ',') {
    ops[0] = ConstantOperand(kTransferUnconditional);
    NextChar(s);
    ReadOperand(s, OperandMode::kReference, ops[1]);
    ExpectBlank(s);
    ops[2] = ExitOperand(0);
    return;
  }
  // Extended: SBR, SIM, PICK, FN, P and ALL (no mode starts with B, so BOTH stays below).
  if (s.Options.Language == Dialect::kExtended && IsLetter(c) && c != 'B')
    return EncodeTransferMode(s);
  if (s.Options.Language == Dialect::kExtended && (c == '.' || IsDigit(c))) {
    ops[0] = ReadSelection(s);
    if (s.StopReading) return;
    if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  } else if (c == '.') {
    NextChar(s);
    if (s.StopReading) return;
    if (!IsDigit(s.CurrentChar)) return ReportError(s, kAsmExpectedDigit);
    int32_t value = 0;
    int32_t weight = 100;
    while (IsDigit(s.CurrentChar) && !s.StopReading) {
      value += (s.CurrentChar - '0') * weight;
      weight /= 10;  // the fourth digit on adds nothing
      NextChar(s);
    }
    if (s.StopReading) return;
    if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
    ops[0] = ConstantOperand(value);
  } else if (c == 'B') {
    if (!Expect(s, "BOTH,")) return ReportError(s, kAsmBadOperand);
    ops[0] = ConstantOperand(kTransferBoth);
  } else {
    return ReportError(s, kAsmBadOperand);
  }
  NextChar(s);
  for (int slot = 1; slot <= 2 && !s.StopReading; ++slot) {
    ReadOperand(s, OperandMode::kReference, ops[slot]);
    if (s.StopReading) return;
    if (ops[slot].OperandForm == kAbsent) ops[slot] = ExitOperand(nextBlock);
    if (slot == 1 && s.CurrentChar == ',') {
      NextChar(s);
      if (s.CurrentChar == ' ') return ReportError(s, kAsmTransferBlank);
    }
  }
  ExpectBlank(s);
}

void EncodeUnlink(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  const int32_t nextBlock = s.BlockCount() + 1;
  if (s.CurrentChar == ' ' || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, ops[0]);
  RangeCheck(s, ops[0], kChainSymbols);
  if (s.StopReading) return;
  if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  NextChar(s);
  if (s.StopReading) return;
  if (s.CurrentChar == ' ' || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, ops[1]);
  RangeCheck(s, ops[1], kBlockSymbols);
  if (s.StopReading) return;
  if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  NextChar(s);
  if (s.StopReading) return;
  if (IsDigit(s.CurrentChar)) {
    ops[2] = ConstantOperand(ReadInteger(s, IntegerMode::kGeneral));
  } else {
    if (!Expect(s, "ALL")) return ReportError(s, kAsmUnlinkCount);
    NextChar(s);
    ops[2] = ConstantOperand(kUnlinkAll);
  }
  if (s.StopReading) return;
  if (s.CurrentChar == ' ') {
    ops[3] = ExitOperand(nextBlock);
  } else if (s.CurrentChar == ',') {
    NextChar(s);
    ReadExit(s, ops[3], nextBlock);
    ExpectBlank(s);
  } else {
    ReportError(s, kAsmExpectedBlankOrComma);
  }
}

// Extended: MARK A puts the clock into parameter A (a number or a parameter's name).
void EncodeMarkParameter(AssemblerState& s) {
  if (s.StopReading) return;
  NextChar(s);
  if (s.StopReading || IsBlankOrCr(s.CurrentChar)) return;
  TStatementOperand& a = s.Statement().Operands[0];
  ReadOperand(s, OperandMode::kReference, a);
  ExpectBlank(s);
  if (s.StopReading) return;
  if (a.OperandForm != kReference || a.Ref.IsParam) return ReportError(s, kAsmBadOperand);
  if (IsBlankName(a.Ref.Name) && (a.Ref.Number < 1 || a.Ref.Number > kParamCount))
    ReportError(s, kAsmParamNumber);
}

// Extended assembly sets and scan order.

// One value in slot A: ADOPT's set, ASSEMBLE's and GATHER's count, PRIORITY's priority. A
// constant count or set below `least` is refused.
void EncodeValueA(AssemblerState& s, int32_t least) {
  TStatementOperand& a = s.Statement().Operands[0];
  if (IsBlankOrCr(s.CurrentChar) || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kValue, a);
  if (s.StopReading) return;
  if (a.OperandForm == kConstant && a.Value < least) ReportError(s, kAsmBadOperand);
}

void EncodeMatch(AssemblerState& s) {
  TStatementOperand& a = s.Statement().Operands[0];
  if (IsBlankOrCr(s.CurrentChar)) return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, a);
  if (s.StopReading) return;
  // The conjugate MATCH block: a label, a block number or *n.
  if (a.OperandForm != kReference) return ReportError(s, kAsmBadOperand);
  if (IsDirect(a) && a.Ref.Number > s.Limit(kBlockSymbols)) return ReportError(s, kAsmBlockLimit);
  ExpectBlank(s);
}

void EncodeSplit(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  EncodeValueA(s, 1);
  if (s.StopReading) return;
  if (s.CurrentChar != ',') return ReportError(s, kAsmExpectedComma);
  NextChar(s);
  if (s.StopReading) return;
  if (IsBlankOrCr(s.CurrentChar) || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadExit(s, ops[1], 0);
  if (s.StopReading) return;
  ops[2] = ConstantOperand(0);  // no numbering
  if (s.CurrentChar == ',') {
    // C: the parameter that numbers the copies, P3 or 3.
    NextChar(s);
    if (s.StopReading) return;
    if (s.CurrentChar == 'P') NextChar(s);
    const int32_t p = ReadInteger(s, IntegerMode::kParameter);
    if (s.StopReading) return;
    if (p == 0) return ReportError(s, kAsmParamNumber);
    ops[2] = ConstantOperand(p);
  }
  ExpectBlank(s);
}

void EncodePriority(AssemblerState& s) {
  EncodeValueA(s, kIntMin);
  if (s.StopReading) return;
  s.Statement().Operands[1] = ConstantOperand(0);
  if (s.CurrentChar == ',') {
    NextChar(s);
    if (!Expect(s, "BU")) return ReportError(s, kAsmBadOperand);
    NextChar(s);
    s.Statement().Operands[1] = ConstantOperand(1);
  }
  ExpectBlank(s);
}

// Extended PREEMPT and FUNAVAIL: an optional keyword operand, 1 in `slot` when it is
// `word`, 0 when left out; the cursor ends on the character after it.
void KeywordOperand(AssemblerState& s, std::string_view word, TStatementOperand& slot) {
  slot = ConstantOperand(0);
  if (s.StopReading || s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)) return;
  if (!Expect(s, word)) return ReportError(s, kAsmBadOperand);
  NextChar(s);
  if (!s.StopReading && s.CurrentChar != ',' && !IsBlankOrCr(s.CurrentChar))
    ReportError(s, kAsmBadOperand);
  slot = ConstantOperand(1);
}

// A comma moves on to the next operand; false when the operand field has ended.
bool NextOperand(AssemblerState& s) {
  if (s.StopReading || IsBlankOrCr(s.CurrentChar)) return false;
  if (s.CurrentChar != ',') {
    ReportError(s, kAsmExpectedComma);
    return false;
  }
  NextChar(s);
  return !s.StopReading;
}

// The displaced owner's operands: the block it goes to (slot 2, 0 when left out) and the
// parameter that takes the rest of its delay (slot 3, 0 when left out).
void DisplacedOwner(AssemblerState& s, std::array<TStatementOperand, kOperandSlots>& ops) {
  ops[2] = ExitOperand(0);
  ops[3] = ConstantOperand(0);
  if (!NextOperand(s)) return;
  if (s.CurrentChar != ',' && !IsBlankOrCr(s.CurrentChar)) ReadExit(s, ops[2], 0);
  if (!NextOperand(s)) return;
  if (s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)) return;
  const int32_t d = ReadInteger(s, IntegerMode::kGeneral);
  if (s.StopReading) return;
  if (d < 1 || d > kParamCount) return ReportError(s, kAsmParamNumber);
  ops[3] = ConstantOperand(d);
}

// The owner's new block is needed by its parameter and by its removal.
void NeedsOwnerBlock(AssemblerState& s, const std::array<TStatementOperand, kOperandSlots>& ops,
                     bool removes) {
  if (s.StopReading) return;
  const bool noBlock = ops[2].Ref.Number == 0 && IsBlankName(ops[2].Ref.Name);
  if (noBlock && (removes || ops[3].Value != 0)) ReportError(s, kAsmMissingOperand);
}

// Extended PREEMPT A,[PR],[C],[D],[RE].
void EncodePreempt(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  if (IsBlankOrCr(s.CurrentChar) || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, ops[0]);
  EntityUse(s, kFacilitySymbols, ops[0]);
  ops[1] = ConstantOperand(0);
  ops[4] = ConstantOperand(0);
  if (NextOperand(s)) KeywordOperand(s, "PR", ops[1]);
  DisplacedOwner(s, ops);
  if (NextOperand(s)) KeywordOperand(s, "RE", ops[4]);
  ExpectBlank(s);
  NeedsOwnerBlock(s, ops, ops[4].Value != 0);
}

// FUNAVAIL's modes: RE 1, CO 2, left out 0.
void AvailabilityMode(AssemblerState& s, TStatementOperand& slot) {
  slot = ConstantOperand(0);
  if (s.StopReading || s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)) return;
  if (s.CurrentChar != 'C') return KeywordOperand(s, "RE", slot);
  TStatementOperand continues;
  KeywordOperand(s, "CO", continues);
  if (continues.Value != 0) slot = ConstantOperand(2);
}

// A block operand that may be left out (0).
void OptionalExit(AssemblerState& s, TStatementOperand& slot) {
  slot = ExitOperand(0);
  if (s.StopReading || s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)) return;
  ReadExit(s, slot, 0);
}

bool NoBlock(const TStatementOperand& op) {
  return op.Ref.Number == 0 && IsBlankName(op.Ref.Name);
}

// A FUNAVAIL mode and its block: RE needs the block, CO goes nowhere; `onlyRemoved`: the
// block is for removed transactions only.
void ModeAndBlock(AssemblerState& s, const TStatementOperand& mode, const TStatementOperand& block,
                  bool onlyRemoved) {
  if (s.StopReading) return;
  if (mode.Value == 1 && NoBlock(block)) return ReportError(s, kAsmMissingOperand);
  if (!NoBlock(block) && (mode.Value == 2 || (onlyRemoved && mode.Value == 0)))
    ReportError(s, kAsmBadOperand);
}

// Extended FUNAVAIL A,[RE|CO],C,D,[RE|CO],F,[RE|CO],H: what becomes of the owner (B, its
// block C and the parameter D for the rest of its delay), of the transactions preempted
// there (E, F) and of those waiting for it (G, H).
void EncodeFunavail(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  if (IsBlankOrCr(s.CurrentChar) || s.CurrentChar == ',') return ReportError(s, kAsmMissingOperand);
  ReadOperand(s, OperandMode::kReference, ops[0]);
  EntityUse(s, kFacilitySymbols, ops[0]);
  ops[1] = ConstantOperand(0);
  if (NextOperand(s)) AvailabilityMode(s, ops[1]);
  DisplacedOwner(s, ops);
  ops[4] = ConstantOperand(0);
  ops[5] = ExitOperand(0);
  ops[6] = ConstantOperand(0);
  ops[7] = ExitOperand(0);
  if (NextOperand(s)) AvailabilityMode(s, ops[4]);
  if (NextOperand(s)) OptionalExit(s, ops[5]);
  if (NextOperand(s)) AvailabilityMode(s, ops[6]);
  if (NextOperand(s)) OptionalExit(s, ops[7]);
  ExpectBlank(s);
  NeedsOwnerBlock(s, ops, ops[1].Value == 1);
  ModeAndBlock(s, ops[1], ops[2], false);
  ModeAndBlock(s, ops[4], ops[5], false);
  ModeAndBlock(s, ops[6], ops[7], true);
}

// --- extended selection and flow blocks ------------------------------------------------------

// A word of letters and digits up to the cursor's blank or comma (a TRANSFER mode, an
// attribute class); the cursor stays on that blank or comma.
std::string ReadCodeWord(AssemblerState& s) {
  std::string word;
  while (!s.StopReading && (IsLetter(s.CurrentChar) || IsDigit(s.CurrentChar))) {
    if (word.size() >= static_cast<size_t>(kNameLength)) {
      ReportError(s, kAsmModeTooLong);
      return word;
    }
    word.push_back(s.CurrentChar);
    NextChar(s);
  }
  return word;
}

// A comma after an operand, and the cursor past it.
bool Comma(AssemblerState& s) {
  if (s.StopReading) return false;
  if (s.CurrentChar != ',') {
    ReportError(s, kAsmExpectedComma);
    return false;
  }
  NextChar(s);
  return !s.StopReading;
}

// A parameter operand (a number 1..25, a parameter's name, *n or an attribute): required.
void ReadParameterOperand(AssemblerState& s, TStatementOperand& op) {
  ReadOperand(s, OperandMode::kReference, op);
  if (s.StopReading) return;
  if (op.OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  if (op.OperandForm == kReference && !op.Ref.IsParam && IsBlankName(op.Ref.Name) &&
      (op.Ref.Number < 1 || op.Ref.Number > kParamCount))
    ReportError(s, kAsmParamNumber);
}

// A block operand that must be given.
void ReadRequiredExit(AssemblerState& s, TStatementOperand& op) {
  if (!s.StopReading && (s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)))
    return ReportError(s, kAsmMissingOperand);
  ReadExit(s, op, 0);
}

// Names of the entities a range B..C covers: the classes made on first use are declared.
void RangeUse(AssemblerState& s, int symbolClass, const TStatementOperand& op) {
  switch (symbolClass) {
    case kChainSymbols:
    case kFacilitySymbols:
    case kLogicSymbols:
    case kQueueSymbols:
    case kSavevalueSymbols:
      EntityUse(s, symbolClass, op);
      break;
    default:
      RangeCheck(s, op, symbolClass);
      break;
  }
}

// LOOP A,B: parameter A, block B.
void EncodeLoop(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  ReadParameterOperand(s, ops[0]);
  if (!Comma(s)) return;
  ReadRequiredExit(s, ops[1]);
  ExpectBlank(s);
}

// INDEX A,B: parameter A, value B.
void EncodeIndex(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  ReadParameterOperand(s, ops[0]);
  if (!Comma(s)) return;
  ReadOperand(s, OperandMode::kValue, ops[1]);
  if (s.StopReading) return;
  if (ops[1].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  ExpectBlank(s);
}

// SELECT mode A,B,C,D,E,F and COUNT mode A,B,C,D,E into slots A (mode) to G.
void EncodeSelection(AssemblerState& s) {
  const bool select = s.StatementKind == kSelect;
  ModeWord(s, kSelectModeTable);
  if (s.StopReading) return;
  auto& ops = s.Statement().Operands;
  const int32_t mode = ops[0].Value;
  const bool minMax = mode == kSelectMin || mode == kSelectMax;
  if (minMax && !select) return ReportError(s, kAsmUnknownMode);
  const bool byAttribute = IsRelationalSelect(mode) || minMax;
  ReadParameterOperand(s, ops[1]);
  for (int slot = 2; slot <= 3; ++slot) {
    if (!Comma(s)) return;
    ReadOperand(s, OperandMode::kReference, ops[slot]);
    if (s.StopReading) return;
    if (ops[slot].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  }
  // D, the value compared with: only the relational modes have one.
  if (s.CurrentChar == ',') {
    NextChar(s);
    ReadOperand(s, OperandMode::kValue, ops[4]);
    if (s.StopReading) return;
  }
  if (IsRelationalSelect(mode) && ops[4].OperandForm == kAbsent)
    return ReportError(s, kAsmMissingOperand);
  if (!IsRelationalSelect(mode) && ops[4].OperandForm != kAbsent)
    return ReportError(s, kAsmBadOperand);
  // E, the attribute's class: a code whose argument numbers an entity.
  int symbolClass = kSelectModeTable[static_cast<size_t>(mode - 1)].Entity;
  if (s.CurrentChar == ',') {
    NextChar(s);
    if (s.StopReading) return;
    if (IsLetter(s.CurrentChar)) {
      if (!byAttribute) return ReportError(s, kAsmBadOperand);
      const std::string code = ReadCodeWord(s);
      if (s.StopReading) return;
      const int attribute = CodeOfName(kAttributeTable, code);
      if (attribute == 0 || !AttributeOf(attribute).TakesArgument ||
          AttributeOf(attribute).Entity == kNoSymbols)
        return ReportError(s, kAsmSelectClass);
      ops[5] = ConstantOperand(attribute);
      symbolClass = AttributeOf(attribute).Entity;
    } else if (s.CurrentChar != ',' && !IsBlankOrCr(s.CurrentChar)) {
      return ReportError(s, kAsmSelectClass);
    }
  }
  if (byAttribute && ops[5].OperandForm == kAbsent) return ReportError(s, kAsmMissingOperand);
  // F, SELECT's exit when no entity fits; MIN and MAX always find one.
  if (s.CurrentChar == ',') {
    if (!select || minMax) return ReportError(s, kAsmExpectedBlank);
    NextChar(s);
    ReadExit(s, ops[6], 0);
  }
  if (ops[6].OperandForm == kAbsent) ops[6] = ExitOperand(0);
  ExpectBlank(s);
  RangeUse(s, symbolClass, ops[2]);
  RangeUse(s, symbolClass, ops[3]);
}

// Extended TRANSFER modes: the word, a comma, then the mode's operands.
void EncodeTransferMode(AssemblerState& s) {
  auto& ops = s.Statement().Operands;
  const int32_t nextBlock = s.BlockCount() + 1;
  const std::string word = ReadCodeWord(s);
  if (s.StopReading) return;
  const int code = CodeOfName(kTransferModeNames, word);
  if (code == 0) return ReportError(s, kAsmUnknownMode);
  const int32_t mode = kFirstTransferMode + code - 1;
  ops[0] = ConstantOperand(mode);
  if (!Comma(s)) return;
  switch (mode) {
    case kTransferSbr:
      ReadRequiredExit(s, ops[1]);
      if (!Comma(s)) return;
      ReadParameterOperand(s, ops[2]);
      break;
    case kTransferSim:
      ReadExit(s, ops[1], nextBlock);
      if (s.CurrentChar == ',') {
        NextChar(s);
        ReadExit(s, ops[2], nextBlock);
      } else {
        ops[2] = ExitOperand(nextBlock);
      }
      break;
    case kTransferFn:
    case kTransferP: {
      // B names the function or the parameter; the slot holds FN(B) or P(B) itself.
      if (!s.StopReading && (s.CurrentChar == ',' || IsBlankOrCr(s.CurrentChar)))
        return ReportError(s, kAsmMissingOperand);
      ReadOperand(s, OperandMode::kReference, ops[1]);
      if (s.StopReading) return;
      if (ops[1].OperandForm != kReference) return ReportError(s, kAsmBadReference);
      ops[1].OperandForm = kAttribute;
      ops[1].AttrCode = static_cast<uint8_t>(mode == kTransferFn ? kAttrFN : kAttrP);
      if (mode == kTransferP && !ops[1].Ref.IsParam && IsBlankName(ops[1].Ref.Name) &&
          (ops[1].Ref.Number < 1 || ops[1].Ref.Number > kParamCount))
        return ReportError(s, kAsmParamNumber);
      if (mode == kTransferFn) RangeCheck(s, ops[1], kFunctionSymbols);
      ops[2] = ConstantOperand(0);
      if (s.CurrentChar == ',') {
        NextChar(s);
        ReadOperand(s, OperandMode::kValue, ops[2]);
        if (s.StopReading) return;
        if (ops[2].OperandForm == kAbsent) ops[2] = ConstantOperand(0);
      }
      break;
    }
    case kTransferPick:
    case kTransferAll:
      ReadRequiredExit(s, ops[1]);
      if (!Comma(s)) return;
      ReadRequiredExit(s, ops[2]);
      ops[3] = ConstantOperand(1);
      if (mode == kTransferAll && s.CurrentChar == ',') {
        NextChar(s);
        ReadOperand(s, OperandMode::kValue, ops[3]);
        if (s.StopReading) return;
        if (ops[3].OperandForm == kAbsent) ops[3] = ConstantOperand(1);
        if (ops[3].OperandForm == kConstant && ops[3].Value < 1)
          return ReportError(s, kAsmBadOperand);
      }
      break;
    default:
      break;
  }
  ExpectBlank(s);
}

}  // namespace

void EncodeBlock(AssemblerState& s) {
  // MARK needs only the blank after it; every other block has an operand field.
  if (s.StatementKind == kMark) {
    if (!s.StopReading && s.CurrentChar != ' ') ReportError(s, kAsmExpectedBlank);
    if (s.Options.Language == Dialect::kExtended) EncodeMarkParameter(s);
    return;
  }
  if (s.StatementKind == kBputpic) return EncodePicture(s);
  // BUFFER has no operands: what follows its blank is a comment.
  if (s.StatementKind == kBuffer) {
    if (!s.StopReading && s.CurrentChar != ' ') ReportError(s, kAsmExpectedBlank);
    return;
  }
  if (!OperandFieldStart(s)) return;
  switch (s.StatementKind) {
    case kAdopt:
    case kAssemble:
    case kGather:
      EncodeValueA(s, 1);
      ExpectBlank(s);
      break;
    case kAdvance:
      EncodeAdvance(s);
      break;
    case kAssign:
    case kSavevalue:
      EncodeAssignSavevalue(s);
      break;
    case kBlet:
      EncodeLet(s);
      break;
    case kGate:
      EncodeGate(s);
      break;
    case kGenerate:
      EncodeGenerate(s);
      break;
    case kPreempt:
      EncodePreempt(s);
      break;
    case kFunavail:
      EncodeFunavail(s);
      break;
    case kCount:
    case kSelect:
      EncodeSelection(s);
      break;
    case kIndex:
      EncodeIndex(s);
      break;
    case kLoop:
      EncodeLoop(s);
      break;
    case kLink:
      EncodeLink(s);
      break;
    case kLogic:
      EncodeLogic(s);
      break;
    case kMatch:
      EncodeMatch(s);
      break;
    case kMsavevalue:
      EncodeMsavevalue(s);
      break;
    case kPriority:
      EncodePriority(s);
      break;
    case kSplit:
      EncodeSplit(s);
      break;
    case kTerminate:
      EncodeTerminate(s);
      break;
    case kTest:
      EncodeTest(s);
      break;
    case kTransfer:
      EncodeTransfer(s);
      break;
    case kUnlink:
      EncodeUnlink(s);
      break;
    default:
      EncodeSingle(s);
      break;
  }
}

}  // namespace orvela
