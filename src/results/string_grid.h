#pragma once

#include <QString>

class QTableWidget;
class QWidget;

namespace orvela {

/// A string grid on a QTableWidget, addressed as (row, column) like the result grids:
/// row 0 holds the column titles and stays fixed on top (it is shown through the
/// horizontal header, so it never scrolls away), rows 1.. hold the data.
QTableWidget* NewStringGrid(QWidget* parent);

/// Sets the size of the grid (rows counted with the title row) and gives every column
/// `defaultWidth` pixels.
void SetStringGridSize(QTableWidget* grid, int columns, int rows, int defaultWidth);

/// Writes one cell; row 0 also updates the fixed title row.
void SetStringGridCell(QTableWidget* grid, int row, int column, const QString& text);

/// Makes the fixed title row tall enough for its longest wrapped title.
void FitStringGridTitles(QTableWidget* grid);

/// Gives every column room for its longest title word and widest cell, and spreads what
/// the grid shows over its whole visible width (nothing cut, no needless scroll bar).
void FitStringGridColumns(QTableWidget* grid);

/// FitStringGridColumns now and whenever the grid's visible width or font changes.
void KeepStringGridFitted(QTableWidget* grid);

/// The text of a cell, "" where there is none.
QString StringGridCell(const QTableWidget* grid, int row, int column);

/// The default column width the grid was given.
int StringGridDefaultWidth(const QTableWidget* grid);

}  // namespace orvela
