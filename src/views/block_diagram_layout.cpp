// The block diagram's layout: blocks and exits from the image, positions from Graphviz's dot.

#include "views/block_diagram_layout.h"

#include <graphviz/cgraph.h>
#include <graphviz/gvc.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <memory>
#include <string_view>

#include "assembler/assembler_state.h"
#include "assembler/card_fields.h"

namespace orvela {

namespace {

constexpr double kPointsPerInch = 72.0;

bool IsBlock(const TStatement& st) {
  return st.StatementClass == kBlockClass && st.Number >= 1;
}

/// A fixed block number the operand names, 0 when it names none (absent, or given by a
/// parameter or an attribute).
int TargetOf(const TStatementOperand& op) {
  if (op.OperandForm != kReference || op.Ref.IsParam != 0) return 0;
  return op.Ref.Number;
}

std::string Number(double v) {
  char buffer[32];
  std::snprintf(buffer, sizeof buffer, "%g", v);
  return buffer;
}

/// An operand as a card could write it, for a block whose card text is not at hand.
std::string OperandText(const ModelImage& image, const TStatementOperand& op) {
  const auto reference = [&image](const TEntityRef& r) {
    if (r.IsParam != 0) return "*" + std::to_string(r.ParamNumber);
    if (!IsBlankName(r.Name)) return image.FullName(r.Name);
    return std::to_string(r.Number);
  };
  switch (op.OperandForm) {
    case kConstant:
      return std::to_string(op.Value);
    case kRealConstant:
      return Number(op.Real);
    case kReference:
      return reference(op.Ref);
    case kAttribute: {
      if (op.AttrCode < 1 || op.AttrCode > kAttributeCount) return "?";
      const AttributeInfo& a = AttributeOf(op.AttrCode);
      std::string text(a.Name);
      if (!a.TakesArgument) return text;
      if (op.Ref.IsParam != 0) return text + "*" + std::to_string(op.Ref.ParamNumber);
      if (!IsBlankName(op.Ref.Name)) return text + "$" + image.FullName(op.Ref.Name);
      return text + std::to_string(op.Ref.Number);
    }
    case kExpression:
      return "(...)";
    default:
      return {};
  }
}

std::string RebuiltOperands(const ModelImage& image, const TStatement& st) {
  const int count = std::min(OperandCount(st.Kind), 5);
  std::vector<std::string> parts;
  for (int i = 0; i < count; ++i) parts.push_back(OperandText(image, st.Operands[i]));
  while (!parts.empty() && parts.back().empty()) parts.pop_back();
  std::string text;
  for (size_t i = 0; i < parts.size(); ++i) {
    if (i > 0) text += ',';
    text += parts[i];
  }
  return text;
}

/// The operand field of the card as the card reader sees it; TEST, GATE and LOGIC write
/// their mode before a blank, and the field after it.
std::string CardOperands(const std::string& card, Dialect dialect, int kind) {
  const std::string line = dialect == Dialect::kExtended ? ExtendedCardForm(card) : card;
  CardContext context;
  const CardFields f = SplitCard(line, context);
  if (f.Kind != CardKind::kStatement || f.Operands.Length <= 0) return {};
  const size_t start = static_cast<size_t>(f.Operands.Start);
  size_t end = start + static_cast<size_t>(f.Operands.Length);
  if ((kind == kTest || kind == kGate || kind == kLogic) && end + 1 < line.size() &&
      line[end] == ' ' && line[end + 1] != ' ') {
    end = line.find(' ', end + 1);
    if (end == std::string::npos) end = line.size();
  }
  return line.substr(start, end - start);
}

/// Text that fits a symbol: a long operand field is cut with an ellipsis.
std::string Shortened(std::string text, size_t most) {
  if (text.size() <= most) return text;
  text.resize(most - 3);
  return text + "...";
}

/// dot's C interface takes names as char*.
char* C(const char* text) {
  return const_cast<char*>(text);
}

void Set(void* object, const char* name, const std::string& value) {
  agsafeset(object, C(name), C(value.c_str()), C(""));
}

struct GraphDeleter {
  GVC_t* Context = nullptr;
  bool Laid = false;
  void operator()(Agraph_t* g) const {
    if (Laid) gvFreeLayout(Context, g);
    agclose(g);
  }
};

/// TRANSFER's extended modes. SBR goes to B (the way back is a TRANSFER P, no fixed exit);
/// SIM to B or, delayed, to C; PICK to any block of B..C and ALL to B, B+D, ... up to C: an
/// arrow to each of them up to kMostRangeArrows, else to the first and the last only; FN and P
/// compute their block (HasComputedExit marks the symbol).
template <typename Add>
void TransferModeExits(int n, int mode, int b, int c, const TStatementOperand& d, Add& add) {
  switch (mode) {
    case kTransferSbr:
      add(n, b, EdgeKind::kTransfer, "SBR");
      break;
    case kTransferSim:
      add(n, b, EdgeKind::kTransfer, "SIM");
      if (c != b) add(n, c, EdgeKind::kTransfer, "kasnio");
      break;
    case kTransferPick:
    case kTransferAll: {
      const char* name = mode == kTransferPick ? "PICK" : "ALL";
      if (b == 0 || c == 0 || c < b) break;
      // ALL's step D is known only when it is a constant; otherwise B and C stand for the range.
      int step = 1;
      if (mode == kTransferAll) step = d.OperandForm == kConstant && d.Value >= 1 ? d.Value : c - b;
      step = std::max(step, 1);
      const int count = (c - b) / step + 1;
      const int lastReached = b + (count - 1) * step;
      if (count <= kMostRangeArrows) {
        for (int k = 0; k < count; ++k)
          add(n, b + k * step, EdgeKind::kTransfer, k == 0 ? name : "");
      } else {
        add(n, b, EdgeKind::kTransfer, name);
        add(n, lastReached, EdgeKind::kTransfer, "...");
      }
      break;
    }
    default:
      break;
  }
}

bool ComputedOperand(const TStatementOperand& op) {
  if (op.OperandForm == kReference) return op.Ref.IsParam != 0;
  return op.OperandForm == kAttribute || op.OperandForm == kExpression;
}

}  // namespace

const DiagramNode* DiagramLayout::NodeOf(int block) const {
  for (const DiagramNode& n : Nodes) {
    if (n.Block == block) return &n;
  }
  return nullptr;
}

SymbolShape ShapeOf(int kind) {
  switch (kind) {
    case kGenerate:
      return SymbolShape::kGenerate;
    case kTerminate:
      return SymbolShape::kTerminate;
    case kAdvance:
      return SymbolShape::kAdvance;
    case kSeize:
    case kRelease:
      return SymbolShape::kFacility;
    case kEnter:
    case kLeave:
      return SymbolShape::kStorage;
    case kQueue:
    case kDepart:
      return SymbolShape::kQueue;
    case kTest:
      return SymbolShape::kTest;
    case kGate:
      return SymbolShape::kGate;
    case kTransfer:
      return SymbolShape::kTransfer;
    case kAssign:
    case kSavevalue:
      return SymbolShape::kAssign;
    case kLink:
    case kUnlink:
      return SymbolShape::kLink;
    case kLogic:
      return SymbolShape::kLogic;
    case kMark:
      return SymbolShape::kMark;
    case kTabulate:
      return SymbolShape::kTabulate;
    default:
      return SymbolShape::kGeneric;
  }
}

bool HasComputedExit(const TStatement& st) {
  const auto& ops = st.Operands;
  switch (st.Kind) {
    case kTransfer: {
      const int a = ops[0].OperandForm == kConstant ? ops[0].Value : -1;
      if (a == kTransferFn || a == kTransferP) return true;
      if (a == kTransferUnconditional || a == kTransferSbr) return ComputedOperand(ops[1]);
      return ComputedOperand(ops[1]) || ComputedOperand(ops[2]);
    }
    case kTest:
      return ComputedOperand(ops[3]);
    case kGate:
      return ComputedOperand(ops[2]);
    case kUnlink:
      return ComputedOperand(ops[1]) || ComputedOperand(ops[3]);
    case kSplit:
    case kLoop:
      return ComputedOperand(ops[1]);
    case kSelect:
      return ComputedOperand(ops[6]);
    case kPreempt:
    case kFunavail:
    case kMatch:
      return ComputedOperand(ops[st.Kind == kMatch ? 0 : 2]);
    default:
      return false;
  }
}

std::vector<DiagramEdge> BlockExits(const ModelImage& image) {
  std::vector<const TStatement*> blocks;
  int last = 0;
  for (const TStatement& st : image.StatementTable) {
    if (!IsBlock(st)) continue;
    blocks.push_back(&st);
    last = std::max(last, st.Number);
  }
  std::vector<const TStatement*> byNumber(static_cast<size_t>(last) + 2, nullptr);
  for (const TStatement* st : blocks) byNumber[static_cast<size_t>(st->Number)] = st;
  const auto exists = [&byNumber](int n) {
    return n >= 1 && static_cast<size_t>(n) < byNumber.size() && byNumber[n] != nullptr;
  };

  std::vector<DiagramEdge> edges;
  const auto add = [&](int from, int to, EdgeKind kind, std::string text = {}) {
    if (!exists(to)) return;
    DiagramEdge e;
    e.From = from;
    e.To = to;
    e.Kind = kind;
    e.Text = std::move(text);
    edges.push_back(std::move(e));
  };
  for (const TStatement* st : blocks) {
    const int n = st->Number;
    const auto& ops = st->Operands;
    switch (st->Kind) {
      case kTerminate:
        break;
      case kTransfer: {
        const int b = TargetOf(ops[1]);
        const int c = TargetOf(ops[2]);
        const int a = ops[0].OperandForm == kConstant ? ops[0].Value : -1;
        if (a >= kFirstTransferMode) {
          TransferModeExits(n, a, b, c, ops[3], add);
        } else if (a == kTransferUnconditional) {
          add(n, b, EdgeKind::kTransfer);
        } else {
          const bool both = a == kTransferBoth;
          std::string share;
          if (a > 0 && a < kTransferBoth) {
            char buffer[16];
            std::snprintf(buffer, sizeof buffer, ".%03d", a);
            share = buffer;
          }
          add(n, b, EdgeKind::kTransfer, both ? "1." : "");
          if (c != b || both) add(n, c, EdgeKind::kTransfer, both ? "2." : share);
        }
        break;
      }
      case kSplit:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[1]), EdgeKind::kSplitCopy, "kopije");
        break;
      case kSelect:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[6]), EdgeKind::kNoneFound, "nema");
        break;
      case kLoop:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[1]), EdgeKind::kLoopBack, "ponovo");
        break;
      case kPreempt:
      case kFunavail:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[2]), EdgeKind::kDisplaced, "vlasnik");
        break;
      case kMatch: {
        add(n, n + 1, EdgeKind::kSequential);
        // One line for a pair that names each other, none for a MATCH that names itself.
        const int a = TargetOf(ops[0]);
        const bool mutual =
            exists(a) && byNumber[a]->Kind == kMatch && TargetOf(byNumber[a]->Operands[0]) == n;
        if (a != n && (!mutual || a > n)) add(n, a, EdgeKind::kMatchPair, "par");
        break;
      }
      case kTest:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[3]), EdgeKind::kTestFalse, "ne");
        break;
      case kGate:
        add(n, n + 1, EdgeKind::kSequential);
        add(n, TargetOf(ops[2]), EdgeKind::kGateFalse, "ne");
        break;
      case kLink: {
        // The members leave only through an UNLINK of the same chain.
        const int chain = TargetOf(ops[0]);
        for (const TStatement* u : blocks) {
          if (u->Kind == kUnlink && chain != 0 && TargetOf(u->Operands[0]) == chain)
            add(n, u->Number, EdgeKind::kLinkChain);
        }
        break;
      }
      case kUnlink: {
        add(n, TargetOf(ops[1]), EdgeKind::kUnlinked);
        const int d = TargetOf(ops[3]);
        add(n, d, d == n + 1 ? EdgeKind::kSequential : EdgeKind::kUnlinkExit);
        break;
      }
      default:
        add(n, n + 1, EdgeKind::kSequential);
        break;
    }
  }
  return edges;
}

DiagramLayout LayOutBlockDiagram(const DiagramInput& input) {
  DiagramLayout layout;
  if (input.Image == nullptr) return layout;
  const ModelImage& image = *input.Image;

  // The nodes, their texts and sizes.
  int column = 0;
  for (const TStatement& st : image.StatementTable) {
    if (!IsBlock(st)) continue;
    DiagramNode node;
    node.Block = st.Number;
    node.Kind = st.Kind;
    node.Shape = ShapeOf(st.Kind);
    if (st.Kind == kGenerate && !layout.Nodes.empty()) ++column;
    node.Column = column;
    node.Operation = IsStatementKind(st.Kind)
                         ? std::string(kStatementTable[static_cast<size_t>(st.Kind - 1)].Name)
                         : "?";
    node.Label = IsBlankName(st.Label) ? std::string() : image.FullName(st.Label);
    if (st.Card >= 1 && static_cast<size_t>(st.Card) <= input.CardTexts.size()) {
      node.Operands =
          CardOperands(input.CardTexts[static_cast<size_t>(st.Card - 1)], image.Language, st.Kind);
    } else {
      node.Operands = RebuiltOperands(image, st);
    }
    node.Operands = Shortened(node.Operands, 28);
    node.ComputedExit = HasComputedExit(st);
    node.Label = Shortened(node.Label, 24);
    // Three lines: number and label, the operation, the operands.
    const size_t longest =
        std::max({node.Operation.size() + 2, node.Operands.size(),
                  node.Label.size() + std::to_string(node.Block).size() + 1, size_t{8}});
    node.Width = std::ceil(static_cast<double>(longest) * input.CharWidth + 24);
    node.Height = std::ceil(3 * input.LineHeight + 10);
    // Room for the entity marks drawn beside these symbols.
    if (node.Shape == SymbolShape::kTest) node.Width += 16;
    layout.Nodes.push_back(std::move(node));
  }
  std::vector<DiagramEdge> edges = BlockExits(image);
  if (layout.Nodes.empty()) return layout;

  GVC_t* context = gvContext();
  if (context == nullptr) {
    layout.Error = "Graphviz se ne moze pokrenuti";
    return layout;
  }
  std::unique_ptr<GVC_t, int (*)(GVC_t*)> contextOwner(context, gvFreeContext);
  // dot's warnings go nowhere: what it could not do shows in the diagram.
  agseterr(AGMAX);
  GraphDeleter deleter{context, false};
  std::unique_ptr<Agraph_t, GraphDeleter&> graph(agopen(C("blokovi"), Agdirected, nullptr),
                                                 deleter);
  Agraph_t* g = graph.get();
  Set(g, "rankdir", "TB");
  Set(g, "nodesep", "0.35");
  Set(g, "ranksep", "0.28");
  Set(g, "splines", "spline");
  Set(g, "newrank", "true");
  // Every block's node, in its column's cluster so the columns stay apart.
  std::vector<Agnode_t*> nodeOf;
  std::vector<Agraph_t*> columns;
  for (const DiagramNode& n : layout.Nodes) {
    while (static_cast<int>(columns.size()) <= n.Column) {
      const std::string name = "cluster_" + std::to_string(columns.size());
      Agraph_t* sub = agsubg(g, C(name.c_str()), 1);
      Set(sub, "style", "invis");
      columns.push_back(sub);
    }
    const std::string name = "b" + std::to_string(n.Block);
    Agnode_t* v = agnode(columns[static_cast<size_t>(n.Column)], C(name.c_str()), 1);
    Set(v, "shape", "box");
    Set(v, "fixedsize", "true");
    Set(v, "label", "");
    Set(v, "width", Number((n.Width + 2 * input.SideRoom) / kPointsPerInch));
    Set(v, "height", Number(n.Height / kPointsPerInch));
    Set(v, "group", "k" + std::to_string(n.Column));
    if (static_cast<size_t>(n.Block) >= nodeOf.size()) nodeOf.resize(n.Block + 1, nullptr);
    nodeOf[static_cast<size_t>(n.Block)] = v;
  }
  const auto nodeAt = [&nodeOf](int block) {
    return block >= 1 && static_cast<size_t>(block) < nodeOf.size() ? nodeOf[block] : nullptr;
  };
  // A column is its blocks one under the other in block order: an edge with weight between
  // neighbours, hidden where no transaction goes that way.
  std::vector<Agedge_t*> edgeOf(edges.size(), nullptr);
  int edgeName = 0;
  for (size_t i = 0; i + 1 < layout.Nodes.size(); ++i) {
    const DiagramNode& a = layout.Nodes[i];
    const DiagramNode& b = layout.Nodes[i + 1];
    if (a.Column != b.Column) continue;
    const std::string name = "s" + std::to_string(edgeName++);
    Agedge_t* e = agedge(g, nodeAt(a.Block), nodeAt(b.Block), C(name.c_str()), 1);
    Set(e, "weight", "100");
    size_t flow = edges.size();
    for (size_t k = 0; k < edges.size(); ++k) {
      if (edgeOf[k] == nullptr && edges[k].From == a.Block && edges[k].To == b.Block) {
        flow = k;
        break;
      }
    }
    if (flow < edges.size()) {
      edgeOf[flow] = e;
    } else {
      Set(e, "style", "invis");
    }
  }
  // The other exits bend round the columns without moving them.
  for (size_t k = 0; k < edges.size(); ++k) {
    if (edgeOf[k] != nullptr) continue;
    Agnode_t* from = nodeAt(edges[k].From);
    Agnode_t* to = nodeAt(edges[k].To);
    if (from == nullptr || to == nullptr) continue;
    const std::string name = "x" + std::to_string(edgeName++);
    Agedge_t* e = agedge(g, from, to, C(name.c_str()), 1);
    Set(e, "constraint", "false");
    // Sideways exits leave from the side, so they do not run over the column.
    const EdgeKind kind = edges[k].Kind;
    const bool sideways = kind != EdgeKind::kSequential && kind != EdgeKind::kTransfer &&
                          kind != EdgeKind::kUnlinkExit;
    Set(e, "tailport", sideways ? "e" : "s");
    Set(e, "headport", "n");
    edgeOf[k] = e;
  }
  if (gvLayout(context, g, "dot") != 0) {
    layout.Error = "Graphviz ne moze da rasporedi blokove (nema rasporeda \"dot\")";
    return layout;
  }
  deleter.Laid = true;

  const boxf box = GD_bb(g);
  const double top = box.UR.y;
  const double left = box.LL.x;
  const double margin = 12;
  const auto point = [&](pointf p) {
    return DiagramPoint{p.x - left + margin, top - p.y + margin};
  };
  for (DiagramNode& n : layout.Nodes) {
    Agnode_t* v = nodeAt(n.Block);
    const DiagramPoint centre = point(ND_coord(v));
    n.X = centre.X - n.Width / 2;
    n.Y = centre.Y - n.Height / 2;
  }
  for (size_t k = 0; k < edges.size(); ++k) {
    DiagramEdge& e = edges[k];
    Agedge_t* ge = edgeOf[k];
    if (ge != nullptr && ED_spl(ge) != nullptr && ED_spl(ge)->size > 0) {
      const bezier& bz = ED_spl(ge)->list[0];
      for (int i = 0; i < bz.size; ++i) e.Points.push_back(point(bz.list[i]));
      e.ArrowTip = bz.eflag ? point(bz.ep) : e.Points.back();
    }
    layout.Edges.push_back(std::move(e));
  }
  layout.Width = box.UR.x - box.LL.x + 2 * margin;
  layout.Height = box.UR.y - box.LL.y + 2 * margin;
  return layout;
}

}  // namespace orvela
