#pragma once

#include <QString>
#include <QStringList>
#include <string>
#include <vector>

namespace orvela {

struct SimulationOutput;

/// The error an assembler listing reports, read back from its lines.
struct ListingError {
  int Card = 0;         ///< card (source line) number, 1-based; 0 for an unresolved name
  int Column = 0;       ///< the mark's column in the card (TABs as five blanks)
  int Number = 0;       ///< the error number; 0 for an unresolved name
  QString Text;         ///< the message line (from GPSSASM.ERR), or the fatal line
  QString Name;         ///< an unresolved name, blank-trimmed
  int ListingLine = 0;  ///< the 0-based listing line of the mark (or of the fatal line)
};

/// The first error of a listing: the numbered error mark, or else the first unresolved
/// name. False when the listing reports none.
bool FindListingError(const QStringList& lines, ListingError& error);

/// True when listing line `line` (0-based) belongs to an error report: the cut card line,
/// the mark under it, or a fatal line.
bool IsListingErrorLine(const QStringList& lines, int line);

class CodeEditor;

/// Shows the card a listing's error is about in `editor` (for an unresolved name, the first
/// card whose operands use it) and returns the message to show with it: the error number and
/// its text. Returns "" when the listing reports no error.
QString ShowListingError(const QStringList& listing, CodeEditor* editor);

/// The lines the Results view shows after the report of a run that ended in an error stop:
/// the message's two lines and where the stop happened, with its card. Empty for a run
/// without an error stop.
QStringList RunErrorLines(const SimulationOutput& output);

/// The error stop that the Results view reports (the lines of RunErrorLines), read back.
struct RunError {
  int Number = 0;
  QString Text;         ///< the message line
  QString Where;        ///< "Mesto greske: ..."
  int Card = 0;         ///< the card named there, 0 when none is
  int ResultsLine = 0;  ///< the 0-based line of "**** Error N"
};

/// The error stop a Results view reports. False when it reports none.
bool FindRunError(const QStringList& results, RunError& error);

/// True when Results line `line` (0-based) is one of the lines of its error stop.
bool IsRunErrorLine(const QStringList& results, int line);

/// Shows the card of the Results view's error stop in `editor` and returns the message to
/// show with it. Returns "" when the view reports no error stop.
QString ShowRunError(const QStringList& results, CodeEditor* editor);

}  // namespace orvela
