#pragma once

// Shared set-up for the block diagram window tests.

#include <QFile>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QString>
#include <QStringList>
#include <memory>

#include "diagram/form_dijagram.h"
#include "diagram/graficki_simboli.h"
#include "support/fake_dialogs.h"

namespace orvela {

/// Points the symbols at the pictures in the source tree.
inline void KoristiSlikeIzIzvora() {
  PostaviFolderSlicica(QStringLiteral(ORVELA_RESOURCES_DIR "/Slicice"));
}

/// Fills a symbol's edit boxes; `cilj` only for a TRANSFER.
inline void Upisi(TSimbol* s, const QString& operand, const QString& cilj = QString()) {
  s->Operand()->setText(operand);
  if (auto* t = qobject_cast<TSimbolTransfer*>(s)) t->Cilj()->setText(cilj);
}

/// The diagram window with a source editor and a recorder for "show the source page".
struct DijagramFixture {
  DijagramFixture() {
    KoristiSlikeIzIzvora();
    kod = std::make_unique<QPlainTextEdit>();
    forma = std::make_unique<TFormDijagram>(nullptr, kod.get(), [this] { ++izvorPrikazan; });
  }

  /// Adds symbols written as "kind:operand[:target]".
  void Sastavi(const QStringList& simboli) {
    for (const QString& opis : simboli) {
      QStringList delovi = opis.split(QLatin1Char(':'));
      TSimbol* s = forma->Dodaj(delovi.value(0));
      Upisi(s, delovi.value(1), delovi.value(2));
    }
  }

  FakeDialogs dialogs;
  std::unique_ptr<QPlainTextEdit> kod;
  std::unique_ptr<TFormDijagram> forma;
  int izvorPrikazan = 0;
};

inline QByteArray CelFajl(const QString& path) {
  QFile f(path);
  if (!f.open(QIODevice::ReadOnly)) return QByteArray("<cannot open>");
  return f.readAll();
}

inline bool Upisifajl(const QString& path, const QByteArray& data) {
  QFile f(path);
  return f.open(QIODevice::WriteOnly) && f.write(data) == data.size();
}

}  // namespace orvela
