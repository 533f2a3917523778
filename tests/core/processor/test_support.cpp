#include "test_support.h"

#include <gtest/gtest.h>

#include <cctype>
#include <fstream>
#include <sstream>
#include <stdexcept>

#include "assembler/assembler.h"

namespace orvela::test {

namespace {

std::vector<std::string> Split(const std::string& text, char separator) {
  std::vector<std::string> parts;
  std::string current;
  for (char c : text) {
    if (c == separator) {
      parts.push_back(current);
      current.clear();
    } else {
      current += c;
    }
  }
  parts.push_back(current);
  return parts;
}

bool IsNumber(const std::string& s) {
  if (s.empty()) return false;
  size_t i = (s[0] == '-' || s[0] == '+') ? 1 : 0;
  if (i == s.size()) return false;
  for (; i < s.size(); ++i)
    if (!std::isdigit(static_cast<unsigned char>(s[i]))) return false;
  return true;
}

TStatementOperand Constant(int32_t v) {
  TStatementOperand op;
  op.OperandForm = kConstant;
  op.Value = v;
  return op;
}

TStatementOperand Reference(const std::string& s) {
  TStatementOperand op;
  if (s.empty()) return op;  // absent
  op.OperandForm = kReference;
  if (s[0] == '*') {
    op.Ref.IsParam = 1;
    op.Ref.ParamNumber = static_cast<uint8_t>(std::stoi(s.substr(1)));
  } else {
    op.Ref.Number = std::stoi(s);
  }
  return op;
}

TStatementOperand Exit(const std::string& s, int next) {
  TStatementOperand op;
  op.OperandForm = kReference;
  op.Ref.Number = s.empty() ? next : std::stoi(s);
  return op;
}

bool ParseAttribute(const std::string& s, TStatementOperand& op) {
  const int exact = CodeOfName(kAttributeTable, s);
  if (exact != 0 && !AttributeOf(exact).TakesArgument) {
    op = TStatementOperand{};
    op.OperandForm = kAttribute;
    op.AttrCode = static_cast<uint8_t>(exact);
    return true;
  }
  int best = -1;
  size_t bestLength = 0;
  for (int k = 0; k < kAttributeCount; ++k) {
    const std::string name(kAttributeTable[static_cast<size_t>(k)].Name);
    if (s.rfind(name, 0) != 0 || name.size() <= bestLength || name.size() >= s.size()) continue;
    const std::string rest = s.substr(name.size());
    if (IsNumber(rest) || (rest[0] == '*' && IsNumber(rest.substr(1)))) {
      best = k;
      bestLength = name.size();
    }
  }
  if (best < 0) return false;
  op = Reference(s.substr(bestLength));
  op.OperandForm = kAttribute;
  op.AttrCode = static_cast<uint8_t>(best + 1);
  return true;
}

TStatementOperand Value(const std::string& s, int32_t omitted = 0) {
  if (s.empty()) return Constant(omitted);
  if (IsNumber(s)) return Constant(std::stoi(s));
  TStatementOperand op;
  if (ParseAttribute(s, op)) return op;
  throw std::runtime_error("bad operand " + s);
}

TStatementOperand ReferenceOrAttribute(const std::string& s) {
  TStatementOperand op;
  if (!s.empty() && !IsNumber(s) && s[0] != '*' && ParseAttribute(s, op)) return op;
  return Reference(s);
}

template <class ModeTable>
int32_t Mode(const std::string& word, const ModeTable& modes) {
  const int code = CodeOfName(modes, word);
  if (code == 0) throw std::runtime_error("bad mode " + word);
  return code;
}

/// "3+" -> 3 and +1.
void SignedTarget(const std::string& s, TStatement& st) {
  std::string number = s;
  int32_t mode = kModifyReplace;
  if (!number.empty() && (number.back() == '+' || number.back() == '-')) {
    mode = number.back() == '+' ? kModifyAdd : kModifySubtract;
    number.pop_back();
  }
  st.Operands[0] = ReferenceOrAttribute(number);
  st.Operands[1] = Constant(mode);
}

int KindOf(const std::string& word) {
  return CodeOfName(kStatementTable, word);
}

}  // namespace

ModelImage BuildImage(const std::string& text) {
  ModelImage image;
  std::istringstream in(text);
  std::string line;
  int blocks = 0;
  int pendingPoints = 0;
  int pointFunction = 0;
  int pointIndex = 0;
  while (std::getline(in, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.empty() || line[0] == '*') continue;
    std::istringstream words(line);
    std::vector<std::string> w;
    for (std::string word; words >> word;) {
      if (word[0] == ';') break;
      w.push_back(word);
    }
    if (w.empty()) continue;
    if (pendingPoints > 0) {
      for (const std::string& pair : Split(w[0], '/')) {
        const auto xy = Split(pair, ',');
        TFunctionPoint& p = image.FunctionPointTable[static_cast<size_t>(pointFunction)]
                                                    [static_cast<size_t>(pointIndex++)];
        p.X = std::stod(xy.at(0));
        p.Y = std::stod(xy.at(1));
        --pendingPoints;
      }
      continue;
    }
    TStatement st;
    size_t i = 0;
    int label = 0;
    if (KindOf(w[0]) == 0) {
      label = std::stoi(w[0]);
      i = 1;
    }
    st.Kind = KindOf(w.at(i++));
    if (st.Kind == 0) throw std::runtime_error("bad card " + line);
    st.StatementClass = ClassOfKind(st.Kind);
    std::string mode;
    if (st.Kind == kTest || st.Kind == kGate || st.Kind == kLogic) mode = w.at(i++);
    const std::vector<std::string> a = i < w.size() ? Split(w[i], ',') : std::vector<std::string>{};
    auto arg = [&a](size_t k) { return k < a.size() ? a[k] : std::string(); };
    if (st.StatementClass == kBlockClass) {
      st.Number = ++blocks;
    } else if (st.StatementClass == kDefinitionClass && st.Kind != kInitial) {
      st.Number = label;
    }
    const int next = blocks + 1;
    switch (st.Kind) {
      case kAdvance:
        st.Operands[0] = Value(arg(0));
        st.Operands[1] = Value(arg(1));
        break;
      case kAssign:
      case kSavevalue:
        SignedTarget(arg(0), st);
        st.Operands[2] = Value(arg(1));
        break;
      case kDepart:
      case kEnter:
      case kLeave:
      case kQueue:
      case kRelease:
      case kSeize:
      case kTabulate:
      case kFavail:
      case kReturn:
      case kSavail:
      case kSunavail:
        st.Operands[0] = Reference(arg(0));
        break;
      case kFunavail:
      case kPreempt: {
        // PREEMPT A,PR,C,D,RE and FUNAVAIL A,B,C,D,E,F,G,H: PR and RE are 1, CO 2, left
        // out 0.
        const auto word = [&arg](size_t k) { return arg(k).empty() ? 0 : arg(k) == "CO" ? 2 : 1; };
        st.Operands[0] = Reference(arg(0));
        st.Operands[1] = Constant(word(1));
        st.Operands[2] = Exit(arg(2), 0);
        st.Operands[3] = Constant(arg(3).empty() ? 0 : std::stoi(arg(3)));
        st.Operands[4] = Constant(word(4));
        if (st.Kind == kFunavail) {
          st.Operands[5] = Exit(arg(5), 0);
          st.Operands[6] = Constant(word(6));
          st.Operands[7] = Exit(arg(7), 0);
        }
        break;
      }
      case kGate:
        st.Operands[0] = Constant(Mode(mode, kGateModeTable));
        st.Operands[1] = ReferenceOrAttribute(arg(0));
        st.Operands[2] = Exit(arg(1), 0);
        break;
      case kGenerate:
        st.Operands[0] = Value(arg(0));
        st.Operands[1] = Value(arg(1));
        st.Operands[2] = Value(arg(2));
        st.Operands[3] = Value(arg(3), kGenerateNoLimit);
        st.Operands[4] = Value(arg(4));
        break;
      case kLink:
        st.Operands[0] = Reference(arg(0));
        st.Operands[1] = Constant(arg(1) == "FIFO"   ? kLinkFifo
                                  : arg(1) == "LIFO" ? kLinkLifo
                                                     : std::stoi(arg(1)));
        break;
      case kLogic:
        st.Operands[0] = Constant(Mode(mode, kLogicOperationNames));
        st.Operands[1] = ReferenceOrAttribute(arg(0));
        break;
      case kTerminate:
        st.Operands[0] = Value(arg(0));
        break;
      case kTest:
        st.Operands[0] = Constant(Mode(mode, kTestRelationNames));
        st.Operands[1] = Value(arg(0));
        st.Operands[2] = Value(arg(1));
        st.Operands[3] = Exit(arg(2), 0);
        break;
      case kTransfer:
        if (arg(0).empty()) {
          st.Operands[0] = Constant(kTransferUnconditional);
          st.Operands[1] = arg(1).empty() ? TStatementOperand{} : Exit(arg(1), 0);
          st.Operands[2] = Exit("", 0);
        } else {
          st.Operands[0] =
              Constant(arg(0) == "BOTH" ? kTransferBoth
                                        : static_cast<int32_t>(std::stod(arg(0)) * 1000 + 0.5));
          st.Operands[1] = Exit(arg(1), next);
          st.Operands[2] = Exit(arg(2), next);
        }
        break;
      case kUnlink:
        st.Operands[0] = Reference(arg(0));
        st.Operands[1] = Exit(arg(1), 0);
        st.Operands[2] = Constant(arg(2) == "ALL" ? kUnlinkAll : std::stoi(arg(2)));
        st.Operands[3] = Exit(arg(3), next);
        break;
      case kClear:
        for (size_t k = 0; k < 5; ++k) {
          std::string s = arg(k);
          if (!s.empty() && s[0] == 'X') s = s.substr(1);
          st.Operands[k] = s.empty() ? Exit("", 0) : Reference(s);
        }
        break;
      case kFunction: {
        st.Operands[0] = Value(arg(0));
        const std::string points = arg(1);
        const int count = std::stoi(points.substr(1));
        st.Operands[1] = Constant(points[0] == 'D' ? -count : count);
        pendingPoints = count;
        pointFunction = label;
        pointIndex = 0;
        break;
      }
      case kInitial: {
        std::string s = arg(0);
        if (!s.empty() && s[0] == 'X') s = s.substr(1);
        st.Operands[0] = Reference(s);
        st.Operands[1] = Constant(std::stoi(arg(1)));
        break;
      }
      case kStart:
        st.Operands[0] = Constant(std::stoi(arg(0)));
        st.Operands[1] = Constant(arg(1) == "NP" ? 0 : 1);
        break;
      case kStorage:
        st.Operands[0] = Constant(std::stoi(arg(0)));
        break;
      case kTable:
        st.Operands[0] = Value(arg(0));
        st.Operands[1] = Constant(std::stoi(arg(1)));
        st.Operands[2] = Constant(std::stoi(arg(2)));
        st.Operands[3] = Constant(std::stoi(arg(3)));
        break;
      default:
        break;
    }
    image.StatementTable.push_back(st);
  }
  return image;
}

void AddVariable(ModelImage& image, int n, const std::vector<std::string>& postfix) {
  TStatement st;
  st.Kind = kVariable;
  st.StatementClass = kDefinitionClass;
  st.Number = n;
  st.Operands[0] = Constant(static_cast<int32_t>(postfix.size()));
  auto& tokens = image.ExpressionTable[static_cast<size_t>(n)];
  for (size_t k = 0; k < postfix.size(); ++k) {
    const std::string& word = postfix[k];
    TExpressionToken& t = tokens[k];
    if (word.size() == 1 && std::string("+-*/@^").find(word[0]) != std::string::npos) {
      t.IsOperand = 0;
      t.Operator = word[0];
    } else {
      t.IsOperand = 1;
      t.Operand = word == "_" ? TStatementOperand{} : Value(word);
    }
  }
  // Definitions go before the first statement so that every simulation sees them.
  image.StatementTable.insert(image.StatementTable.begin(), st);
}

RunResult RunImage(const ModelImage& image) {
  RunResult r;
  RunSimulation(image, ProcessorMessages(), r.Host, r.Output);
  return r;
}

RunResult RunModel(const std::string& text) {
  return RunImage(BuildImage(text));
}

ModelImage AssembleExtended(const std::string& text, TMSLst& listing, int& errors) {
  ModelImage image;
  errors =
      Assemble(text, AssemblerMessages(), image, listing, AssemblerOptions{Dialect::kExtended});
  return image;
}

RunResult RunExtended(const std::string& text) {
  TMSLst listing;
  int errors = 0;
  const ModelImage image = AssembleExtended(text, listing, errors);
  EXPECT_EQ(errors, 0) << listing.Text();
  return RunImage(image);
}

std::string ReadFile(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) throw std::runtime_error("cannot read " + path);
  std::ostringstream out;
  out << in.rdbuf();
  return out.str();
}

}  // namespace orvela::test
