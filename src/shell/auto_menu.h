#pragma once

#include <QFont>
#include <QMenu>
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>

#include "shell/precica.h"

class QAction;
class QMenu;
class QWidget;

namespace orvela {

/// A complete file menu for a document window: builds its entries into a menu, runs the open,
/// save and font dialogs, asks before unsaved changes are lost, keeps the document's name and
/// modified mark and a recent-files submenu, and takes over the window's close request so that
/// closing the window and "&Kraj" go the same way. The document work is the owner's, through
/// the events.
class TAutoMenu : public QObject {
  Q_OBJECT

 public:
  static constexpr int kStavki = 9;

  explicit TAutoMenu(QWidget* vlasnik);
  ~TAutoMenu() override;

  bool Ukljuci_precicu() const { return ukljuciPrecicu_; }
  void SetUkljuci_precicu(bool ukljuci);
  QMenu* Meni() const { return meni_; }
  void SetMeni(QMenu* meni);
  QString FajlPrecice() const { return fajlPrecice_; }
  void SetFajlPrecice(const QString& naziv);

  QString Autor;
  QString Naziv_programa;
  QString Default_Ekstenzija;
  QString Filter;  ///< "description|pattern;pattern|..."
  TANP Ako_Nema_Precice = TANP_Ignorisi;
  bool Naziv_sa_ekstenzijom = false;
  bool Auto_promena_fonta = false;
  int Max_velicina_fonta = 0;  ///< 0: no limit

  /// Loads the document `naziv`; true when it was loaded. Only then does the name change.
  std::function<bool(const QString& naziv)> OnUcitaj;
  /// Saves the document under `naziv`; true when it was saved. A failed save keeps the name
  /// and the modified mark, and stops the command that asked for it.
  std::function<bool(const QString& naziv)> OnSnimi;
  std::function<void(QObject* sender)> OnNovi;
  std::function<void(QObject* sender, bool& canClose)> OnKraj;
  std::function<void(bool& dozvoli)> OnOProgramu;
  std::function<void(QFont& font)> OnFontChange;
  /// Asks the application to end; tests replace it.
  std::function<void()> Terminate;

  QString Tekuci_naziv;
  bool Modifikovan = false;

  /// Builds the menu once; later calls do nothing.
  void Izgradi();
  /// The save prompt: whether the command may go on. A save that fails offers another name;
  /// the command goes on only once the document is saved.
  bool SmeDaNastavi();
  /// The path without the extension of its last component.
  static QString BezEkstenzije(const QString& putanja);
  /// The dialog filter in the file dialogs' own form.
  static QString QtFilter(const QString& filter);

  /// Entry n (1..9); entry 3 is the recent-files submenu's item.
  QAction* Stavka(int n) const { return stavke_[n]; }
  QMenu* PonovoUcitajMeni() const { return ponovo_; }
  TPrecica* Precica() const { return precica_; }
  /// The command of entry n, as a click on it.
  void Komanda(int n);

  void Novi();
  void Otvori();
  /// Open's work after its dialog: the document `path` is loaded and, when that succeeded,
  /// becomes the current one and goes to the top of the recent list.
  bool OtvoriFajl(const QString& path);
  /// Save (Save as for a document without a name); after a failure, offers Save as. True when
  /// the document was saved.
  bool Snimi();
  bool SnimiKao();
  void Font();
  void OProgramu();
  void Kraj();

 protected:
  bool eventFilter(QObject* watched, QEvent* event) override;

 private:
  enum class Ishod { Snimljeno, Odustao, Neuspeh };
  Ishod SnimiJednom();
  Ishod SnimiKaoJednom();
  /// After a failed save, asks whether to save under another name, as long as that fails.
  Ishod PonudiDrugiNaziv(Ishod ishod);
  /// False, with a message, for a name the system would cut short.
  bool Upotrebljiv(const QString& naziv);
  void Isprazni();
  void Popuni();
  void PodesiPrecicu();
  void PrecicaIzabrana(const QString& naziv);
  QString Naziv(const QString& putanja) const;
  /// The folder the open and save dialogs start in.
  QString FolderDijaloga() const;

  QPointer<QWidget> vlasnik_;
  QString pocetniFolder_;
  bool ukljuciPrecicu_ = false;
  QPointer<QMenu> meni_;
  QString fajlPrecice_;
  bool izgradjen_ = false;
  QAction* stavke_[kStavki + 1] = {};
  QMenu* ponovo_ = nullptr;
  TPrecica* precica_ = nullptr;
  bool imaFontDijalog_ = false;
  QFont fontDijaloga_;  // the font dialog remembers the previous choice
  QString naslovOtvori_;
  QString naslovSnimi_;
};

}  // namespace orvela
