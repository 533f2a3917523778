#pragma once

#include <QString>

namespace orvela {

class TAForm;
class TFormDijagram;

/// What a file named on the command line (`orvela FILE`) is, by its extension in any case.
enum class StartFileKind { Model, Diagram, Other };
StartFileKind KindOfStartFile(const QString& path);

/// Opens the file named on the command line: a model (.gps) as "Ucitaj" does (the caption,
/// the recent list, the listing and report beside it), a diagram (.bd) in the diagram editor,
/// which is shown once the event loop runs. Errors are shown as the menu commands show them.
void OpenStartFile(TAForm& window, TFormDijagram& dijagram, const QString& path);

/// What a start-up check of an installed program reads: the window's caption, how many lines
/// the source editor holds and how many symbols the diagram has, one "name: value" per line.
QString StartState(const TAForm& window, const TFormDijagram& dijagram);

}  // namespace orvela
