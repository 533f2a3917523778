#include "assembler/model_image.h"

namespace orvela {

const std::array<const char*, kStatementKindCount> kStatementNames = {
    "ADVANCE", "ASSIGN",   "CLEAR",    "DEPART",    "END",       "ENTER",    "FUNCTION", "GATE",
    "GENERATE", "INITIAL", "LEAVE",    "LINK",      "LOGIC",     "MARK",     "QUEUE",    "RELEASE",
    "RESET",   "SAVEVALUE", "SEIZE",   "SIMULATE",  "START",     "STORAGE",  "TABLE",    "TABULATE",
    "TERMINATE", "TEST",   "TRANSFER", "UNLINK",    "VARIABLE"};

const std::array<const char*, kAttributeCount> kAttributeNames = {
    "C1", "CA", "CC", "CH", "CM", "CT", "F", "FC", "FN", "FR", "FT", "M1", "MP", "N", "P", "PR", "Q", "QA", "QC", "QM", "QT", "QX", "QZ", "R", "RN", "S", "SA", "SC", "SM", "SR", "ST", "TB", "TC", "TD", "V", "W", "X"};

TName MakeName(std::string_view text) {
  TName name;
  name.fill(' ');
  for (size_t i = 0; i < text.size() && i < name.size(); ++i) name[i] = text[i];
  return name;
}

std::string NameText(const TName& name) {
  std::string s(name.begin(), name.end());
  while (!s.empty() && s.back() == ' ') s.pop_back();
  return s;
}

bool IsBlankName(const TName& name) {
  for (char c : name)
    if (c != ' ') return false;
  return true;
}

StatementClass ClassOfKind(int32_t kind) {
  switch (kind) {
    case kFunction:
    case kInitial:
    case kStorage:
    case kTable:
    case kVariable:
      return kDefinitionClass;
    case kClear:
    case kEnd:
    case kReset:
    case kSimulate:
    case kStart:
      return kControlClass;
    default:
      return kBlockClass;
  }
}

void ModelImage::Clear() {
  StatementTable.clear();
  for (auto& f : FunctionPointTable) f.fill(TFunctionPoint{});
  for (auto& e : ExpressionTable) e.fill(TExpressionToken{});
}

}  // namespace orvela
