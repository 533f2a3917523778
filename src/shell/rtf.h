#pragma once

#include <QByteArray>

class QTextDocument;

namespace orvela {

/// The report view's documents as Rich Text Format: paragraphs with their first-line indent,
/// and text runs with bold and italic. Reading what was written gives the same document back.
QByteArray WriteRtf(const QTextDocument& doc);

/// True when `data` opens like an RTF document.
bool IsRtf(const QByteArray& data);

/// Replaces the content of `doc` with the RTF document in `data`. Returns false (leaving `doc`
/// untouched) when `data` is not RTF.
bool ReadRtf(const QByteArray& data, QTextDocument& doc);

/// Loads a stored report into `doc`: as RTF when it is RTF, otherwise as plain text.
void LoadReport(const QByteArray& data, QTextDocument& doc);

/// Document units (pixels) per typographic point, as the report view lays out its text.
double PixelsPerPoint();

}  // namespace orvela
