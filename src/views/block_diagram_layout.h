#pragma once

// The block diagram of an assembled model as plain data: a symbol for every block, placed in
// one column per GENERATE segment, and an edge for every way a transaction can leave a block.
// Graphviz's dot places the symbols and routes the edges; nothing here knows Qt, so the
// windows draw it and the tests check it.

#include <string>
#include <vector>

#include "assembler/model_image.h"

namespace orvela {

/// The symbol a block is drawn with.
enum class SymbolShape {
  kGenerate,   ///< flat top, round bottom: transactions come in
  kTerminate,  ///< round top, flat bottom: transactions leave
  kAdvance,    ///< a plain box
  kFacility,   ///< SEIZE, RELEASE: a box with the facility in a circle beside it
  kStorage,    ///< ENTER, LEAVE: a box with the storage in a square beside it
  kQueue,      ///< QUEUE, DEPART: a box with a waiting line beside it
  kTest,       ///< a diamond-like hexagon: the false exit leaves to the side
  kGate,       ///< a box with bars on both sides
  kTransfer,   ///< a box pointing down
  kAssign,     ///< ASSIGN, SAVEVALUE: a box with a cut corner
  kLink,       ///< LINK, UNLINK: a slanted box
  kLogic,      ///< a box with a switch mark
  kMark,       ///< a box with a flag
  kTabulate,   ///< a box with a table's lines
  kGeneric,    ///< any other block
};

/// Why an edge is there.
enum class EdgeKind {
  kSequential,  ///< on to the next block
  kTransfer,    ///< TRANSFER to B (or C)
  kTestFalse,   ///< TEST's exit when the relation does not hold
  kGateFalse,   ///< GATE's exit when the entity is not in the state
  kLinkChain,   ///< LINK to an UNLINK of the same user chain: where the members wait
  kUnlinked,    ///< UNLINK sends the chain's members to B
  kUnlinkExit,  ///< UNLINK's own transaction goes to D, when that is not the next block
  kSplitCopy,   ///< extended SPLIT: the copies go to B
  kNoneFound,   ///< extended SELECT: to F when no entity passes
  kLoopBack,    ///< extended LOOP: to B while the parameter is not 0
  kDisplaced,   ///< extended PREEMPT and FUNAVAIL: the displaced owner goes to C
  kMatchPair,   ///< extended MATCH: its conjugate block; no transaction goes this way
};

struct DiagramPoint {
  double X = 0;
  double Y = 0;
};

struct DiagramNode {
  int Block = 0;  ///< block number
  int Kind = 0;   ///< a StatementKind
  SymbolShape Shape = SymbolShape::kGeneric;
  int Column = 0;  ///< 0 for blocks before the first GENERATE, then one per GENERATE
  std::string Operation;
  std::string Label;
  std::string Operands;  ///< as the card writes them
  /// The block's exit is computed as it runs (TRANSFER FN or P, a B given by a parameter):
  /// no arrow can show it, the symbol is marked instead.
  bool ComputedExit = false;
  // The rectangle, in points, y downwards, from the diagram's top left corner.
  double X = 0;
  double Y = 0;
  double Width = 0;
  double Height = 0;
};

struct DiagramEdge {
  int From = 0;  ///< block numbers
  int To = 0;
  EdgeKind Kind = EdgeKind::kSequential;
  std::string Text;  ///< what the exit means, when more than "next" (".300", "ne")
  /// A cubic Bezier path: the start, then three points per piece.
  std::vector<DiagramPoint> Points;
  DiagramPoint ArrowTip;  ///< where the arrow head touches the target
};

struct DiagramLayout {
  std::vector<DiagramNode> Nodes;  ///< in block order
  std::vector<DiagramEdge> Edges;
  double Width = 0;
  double Height = 0;
  std::string Error;  ///< why no layout could be made; empty when it was

  /// The node of block n, null when none.
  const DiagramNode* NodeOf(int block) const;
};

struct DiagramInput {
  const ModelImage* Image = nullptr;
  /// The source cards by card number (CardTexts[n - 1] is card n), as the listing shows them;
  /// a block whose card is missing shows operands rebuilt from the image.
  std::vector<std::string> CardTexts;
  double CharWidth = 6.2;    ///< points per character of the symbols' text
  double LineHeight = 12.0;  ///< points per line of the symbols' text
  /// Points kept free left and right of every symbol: the counts and dots of a run go there.
  double SideRoom = 46.0;
};

SymbolShape ShapeOf(int kind);

/// Lays out the blocks of the image. A model with no block gives an empty layout.
DiagramLayout LayOutBlockDiagram(const DiagramInput& input);

/// The exits of every block as edges without points (what LayOutBlockDiagram routes).
std::vector<DiagramEdge> BlockExits(const ModelImage& image);

/// Whether a block's way on is computed at run time, so that no fixed arrow shows it.
bool HasComputedExit(const TStatement& st);

/// A range exit (TRANSFER PICK and ALL) gets an arrow to every block it can reach up to this
/// many; a longer range gets arrows to its first and last blocks only.
inline constexpr int kMostRangeArrows = 6;

}  // namespace orvela
