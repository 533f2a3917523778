#pragma once

#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <functional>

class QAction;
class QMenu;
class QWidget;

namespace orvela {

/// A recent-list file's lines without their CR LF or LF endings; the bytes are UTF-8.
QStringList LinijePrecica(const QByteArray& data);
/// The lines between the first `pocetak` line and the next `kraj` line (or the end), untested.
QStringList PreciceIzLinija(const QStringList& lines, const QString& pocetak, const QString& kraj);

/// How entries are tested when the recent list is read.
enum TANP { TANP_Ignorisi = 0, TANP_Pitaj = 1, TANP_AutomatskiIzbaci = 2 };

/// A short list of recently used names shown as a numbered submenu and kept in a text file
/// between two marker lines, so the same file may hold other text too.
class TPrecica : public QObject {
  Q_OBJECT

 public:
  static constexpr int kMaxStavki = 10;

  explicit TPrecica(QObject* vlasnik = nullptr);
  /// Writes the list to its file.
  ~TPrecica() override;

  int Max_Broj_Stavki() const { return maxBrojStavki_; }
  /// 0 to 10; other values are ignored.
  void SetMax_Broj_Stavki(int vrednost);
  QMenu* Nadredjena_stavka() const { return nadredjena_; }
  void SetNadredjena_stavka(QMenu* meni);
  QString Naziv_Fajla() const { return nazivFajla_; }
  /// Writes the list to the old file, then reads it from the new one.
  void SetNaziv_Fajla(const QString& naziv);
  TANP Ako_nema_precice() const { return akoNemaPrecice_; }
  void SetAko_nema_precice(TANP vrednost);

  QString Pocetak_Opisa = QStringLiteral("[Spisak precica]");
  QString Kraj_Opisa = QStringLiteral("[Kraj spiska precica]");
  bool Auto_Ubaci = false;
  std::function<void(TPrecica* sender, const QString& naziv)> OnSelect;

  /// Puts `naziv` at the top of the list, rebuilds the submenu and writes the list's file.
  void Dodaj(const QString& naziv);
  /// What a click on entry n (1-based) does.
  void Izaberi(int n);

  int BrojStavki() const { return brojStavki_; }
  /// Entry n, 1-based.
  QString Stavka(int n) const { return stavke_[n]; }
  QStringList Stavke() const;

  /// Parent for the questions and messages the list shows.
  QWidget* RoditeljDijaloga = nullptr;

 private:
  void Procitaj(const QString& noviNaziv);
  void Zapisi();
  bool ZapisiJednom();
  /// Shows a failed write's message, once until a write succeeds again.
  void Prijavi(const QString& poruka, bool greska);
  void Osvezi();
  void UkloniStavke(QMenu* meni);
  bool Prihvati(const QString& linija);

  QString stavke_[kMaxStavki + 2];  // 1..11; 11 only receives the entry pushed off the end
  int brojStavki_ = 0;
  int maxBrojStavki_ = 5;
  QPointer<QMenu> nadredjena_;
  QString nazivFajla_;
  TANP akoNemaPrecice_ = TANP_Ignorisi;
  bool prijavljenaGreska_ = false;
};

}  // namespace orvela
