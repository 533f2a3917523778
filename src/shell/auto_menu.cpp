// A document window's file menu: open, save, font, recent files and the unsaved-changes question.

#include "shell/auto_menu.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QKeySequence>
#include <QMenu>
#include <QRegularExpression>
#include <QWidget>

#include "gui_common/dialogs.h"
#include "shell/file_errors.h"
#include "shell/program_folders.h"

namespace orvela {

namespace {

const char* const kNatpisi[TAutoMenu::kStavki + 1] = {nullptr,      "Novi",
                                                      "&Ucitaj",    "Ponovo ucitaj ...",
                                                      "&Snimi",     "Snimi pod &drugim nazivom",
                                                      "-",          "Font",
                                                      "O programu", "&Kraj"};

const char kDrugiNaziv[] = "Model nije snimljen. Da li zelite da ga snimite pod drugim nazivom?";

// The desktop's usual keys for New, Open, Save and Save as.
const QKeySequence kPrecice[TAutoMenu::kStavki + 1] = {
    {}, QKeySequence(Qt::CTRL | Qt::Key_N), QKeySequence(Qt::CTRL | Qt::Key_O),
    {}, QKeySequence(Qt::CTRL | Qt::Key_S), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_S)};

}  // namespace

TAutoMenu::TAutoMenu(QWidget* vlasnik) : QObject(vlasnik), vlasnik_(vlasnik) {
  pocetniFolder_ = QDir::currentPath();
  naslovOtvori_ = QStringLiteral("Izaberite fajl koji zelite da ucitate");
  naslovSnimi_ = QStringLiteral("Izaberite naziv pod kojim ce fajl biti snimljen");
  Filter = QStringLiteral("GPSS models(*.gps)|*.GPS");
  Terminate = [] { QCoreApplication::quit(); };

  for (int n = 1; n <= kStavki; ++n) {
    const QString natpis = QString::fromLatin1(kNatpisi[n]);
    QAction* a;
    if (n == 3) {
      ponovo_ = new QMenu(natpis, vlasnik);
      ponovo_->setObjectName(QStringLiteral("Auto_Meni3"));
      a = ponovo_->menuAction();
    } else {
      a = new QAction(natpis, this);
      if (n == 6) {
        a->setSeparator(true);
        a->setText(QString());  // a separator's text would be drawn as a section title
      }
      connect(a, &QAction::triggered, this, [this, n] { Komanda(n); });
    }
    a->setData(n);
    a->setObjectName(QStringLiteral("Auto_Stavka") + QString::number(n));
    a->setShortcut(kPrecice[n]);
    stavke_[n] = a;
  }
  if (vlasnik) vlasnik->installEventFilter(this);
}

TAutoMenu::~TAutoMenu() {
  // The recent list writes its file as it goes.
  delete precica_;
  precica_ = nullptr;
}

void TAutoMenu::SetUkljuci_precicu(bool ukljuci) {
  if (ukljuci == ukljuciPrecicu_) return;
  ukljuciPrecicu_ = ukljuci;
  PodesiPrecicu();
  if (!ukljuci) stavke_[3]->setEnabled(false);
}

void TAutoMenu::SetMeni(QMenu* meni) {
  if (meni == meni_) return;
  if (izgradjen_) {
    Isprazni();
    meni_ = meni;
    Isprazni();
    Popuni();
  } else {
    meni_ = meni;
  }
}

void TAutoMenu::SetFajlPrecice(const QString& naziv) {
  if (naziv == fajlPrecice_) return;
  fajlPrecice_ = naziv;
  PodesiPrecicu();
}

void TAutoMenu::Izgradi() {
  if (izgradjen_) return;
  izgradjen_ = true;
  Isprazni();
  Popuni();
}

void TAutoMenu::Isprazni() {
  if (precica_) precica_->SetNadredjena_stavka(nullptr);
  if (meni_)
    for (QAction* a : meni_->actions()) meni_->removeAction(a);
}

void TAutoMenu::Popuni() {
  if (!meni_) return;
  for (QAction* a : meni_->actions()) meni_->removeAction(a);
  for (int n = 1; n <= 5; ++n)
    if (!stavke_[n]->text().isEmpty()) meni_->addAction(stavke_[n]);
  // Item 6's caption is "-", never empty: only 7 to 9 decide whether the separator goes in.
  bool kasnije = false;
  for (int n = 7; n <= 9; ++n) kasnije = kasnije || !stavke_[n]->text().isEmpty();
  if (!meni_->actions().isEmpty() && kasnije) meni_->addAction(stavke_[6]);
  for (int n = 7; n <= 9; ++n)
    if (!stavke_[n]->text().isEmpty()) meni_->addAction(stavke_[n]);
  PodesiPrecicu();
  if (!precica_) stavke_[3]->setEnabled(false);
}

void TAutoMenu::PodesiPrecicu() {
  if (ukljuciPrecicu_) {
    if (!precica_) precica_ = new TPrecica(nullptr);  // deleted first in our destructor
    precica_->RoditeljDijaloga = vlasnik_;
    precica_->SetNadredjena_stavka(ponovo_);
    precica_->SetAko_nema_precice(Ako_Nema_Precice);
    precica_->OnSelect = [this](TPrecica*, const QString& naziv) { PrecicaIzabrana(naziv); };
    precica_->Auto_Ubaci = false;
    // A start folder the user may not write (a start from the desktop's menu in /) keeps the
    // list in the user's configuration folder instead.
    precica_->SetNaziv_Fajla(RecentListFile(pocetniFolder_, fajlPrecice_));
  } else if (precica_) {
    precica_->SetNadredjena_stavka(nullptr);
  }
}

QString TAutoMenu::BezEkstenzije(const QString& putanja) {
  const qsizetype slash = putanja.lastIndexOf(QLatin1Char('/'));
  const qsizetype dot = putanja.lastIndexOf(QLatin1Char('.'));
  if (dot < 0 || dot < slash) return putanja;
  return putanja.left(dot);
}

QString TAutoMenu::QtFilter(const QString& filter) {
  // "desc|pat;pat|desc|pat" -> "desc (pat pat);;desc (pat)"; patterns match either case,
  // since "*.GPS" must also find "model.gps" here. A description that lists its own
  // patterns ("GPSS models(*.gps)") would show them twice: the dialog's list is the one kept.
  static const QRegularExpression ownPatterns(QStringLiteral("\\s*\\([^()]*\\)\\s*$"));
  const QStringList parts = filter.split(QLatin1Char('|'));
  QStringList out;
  for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
    QStringList patterns;
    for (const QString& p : parts[i + 1].split(QLatin1Char(';'), Qt::SkipEmptyParts)) {
      for (const QString& v : {p.toLower(), p.toUpper(), p})
        if (!patterns.contains(v)) patterns << v;
    }
    QString description = parts[i];
    description.remove(ownPatterns);
    description = QCoreApplication::translate("TAutoMenu", description.toUtf8().constData());
    out << description + QStringLiteral(" (") + patterns.join(QLatin1Char(' ')) + QLatin1Char(')');
  }
  return out.join(QStringLiteral(";;"));
}

QString TAutoMenu::FolderDijaloga() const {
  // A document without a name yet leaves the choice to the dialogs' work folder.
  return Tekuci_naziv.isEmpty() ? QString() : QFileInfo(Tekuci_naziv).path();
}

QString TAutoMenu::Naziv(const QString& putanja) const {
  return Naziv_sa_ekstenzijom ? putanja : BezEkstenzije(putanja);
}

void TAutoMenu::Komanda(int n) {
  switch (n) {
    case 1:
      Novi();
      break;
    case 2:
      if (SmeDaNastavi()) Otvori();
      break;
    case 4:
      Snimi();
      break;
    case 5:
      SnimiKao();
      break;
    case 7:
      Font();
      break;
    case 8:
      OProgramu();
      break;
    case 9:
      Kraj();
      break;
    default:
      break;
  }
}

bool TAutoMenu::SmeDaNastavi() {
  if (!Modifikovan) return true;
  const auto answer = CurrentDialogs().Question(
      vlasnik_,
      QStringLiteral("Dosadašnji podaci su bili modifikovani! Da li zelite da ih snimite?"),
      QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
  // Yes goes on only once the text is safe: a save that failed or was cancelled stops here.
  if (answer == QMessageBox::Yes) return Snimi();
  return answer == QMessageBox::No;
}

void TAutoMenu::Novi() {
  if (!SmeDaNastavi() || !OnNovi) return;
  Tekuci_naziv.clear();
  Modifikovan = false;
  OnNovi(this);
}

void TAutoMenu::Otvori() {
  const QString path =
      CurrentDialogs().OpenFileName(vlasnik_, naslovOtvori_, FolderDijaloga(), QtFilter(Filter));
  if (!path.isEmpty()) OtvoriFajl(path);
}

bool TAutoMenu::Upotrebljiv(const QString& naziv) {
  if (NazivIspravan(naziv)) return true;
  CurrentDialogs().Error(vlasnik_, PorukaNeispravanNaziv());
  return false;
}

bool TAutoMenu::OtvoriFajl(const QString& path) {
  const QString n = Naziv(path);
  if (!Upotrebljiv(n)) return false;
  // The name is taken only once the load succeeded: a failed load leaves the document as it
  // was, so a later Save does not write the old text under the new name.
  if (OnUcitaj && !OnUcitaj(n)) return false;
  Modifikovan = false;
  Tekuci_naziv = n;
  if (ukljuciPrecicu_ && precica_) precica_->Dodaj(Tekuci_naziv);
  return true;
}

void TAutoMenu::PrecicaIzabrana(const QString& naziv) {
  if (!SmeDaNastavi() || !OnUcitaj) return;
  if (!Upotrebljiv(naziv) || !OnUcitaj(naziv)) return;
  if (ukljuciPrecicu_ && precica_) precica_->Dodaj(naziv);
  Tekuci_naziv = naziv;
}

TAutoMenu::Ishod TAutoMenu::SnimiJednom() {
  if (Tekuci_naziv.isEmpty()) return SnimiKaoJednom();
  if (OnSnimi && !OnSnimi(Tekuci_naziv)) return Ishod::Neuspeh;
  Modifikovan = false;
  return Ishod::Snimljeno;
}

TAutoMenu::Ishod TAutoMenu::SnimiKaoJednom() {
  QString path =
      CurrentDialogs().SaveFileName(vlasnik_, naslovSnimi_, FolderDijaloga(), QtFilter(Filter));
  if (path.isEmpty()) return Ishod::Odustao;
  if (!Default_Ekstenzija.isEmpty() && QFileInfo(path).suffix().isEmpty())
    path += QLatin1Char('.') + Default_Ekstenzija;
  const QString n = Naziv(path);
  if (!Upotrebljiv(n)) return Ishod::Neuspeh;
  // A failed save keeps the old name, so neither the next Save nor the recent list takes it.
  if (OnSnimi && !OnSnimi(n)) return Ishod::Neuspeh;
  Tekuci_naziv = n;
  if (ukljuciPrecicu_ && precica_) precica_->Dodaj(n);
  Modifikovan = false;
  return Ishod::Snimljeno;
}

TAutoMenu::Ishod TAutoMenu::PonudiDrugiNaziv(Ishod ishod) {
  while (ishod == Ishod::Neuspeh) {
    if (CurrentDialogs().Question(vlasnik_, QString::fromLatin1(kDrugiNaziv),
                                  QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes)
      return Ishod::Neuspeh;
    ishod = SnimiKaoJednom();
  }
  return ishod;
}

bool TAutoMenu::Snimi() {
  return PonudiDrugiNaziv(SnimiJednom()) == Ishod::Snimljeno;
}

bool TAutoMenu::SnimiKao() {
  return PonudiDrugiNaziv(SnimiKaoJednom()) == Ishod::Snimljeno;
}

void TAutoMenu::Font() {
  // The dialog starts from its own previous choice, not from the window's font.
  imaFontDijalog_ = true;
  QFont chosen = fontDijaloga_;
  if (!CurrentDialogs().ChooseFont(vlasnik_, chosen, Max_velicina_fonta)) return;
  if (Max_velicina_fonta > 0) {
    if (chosen.pointSizeF() > Max_velicina_fonta) chosen.setPointSize(Max_velicina_fonta);
    if (chosen.pixelSize() > 0 && chosen.pointSizeF() <= 0) {
      // A pixel-sized font: hold it to the same limit in points at 96 dpi.
      const int maxPx = Max_velicina_fonta * 96 / 72;
      if (chosen.pixelSize() > maxPx) chosen.setPixelSize(maxPx);
    }
  }
  fontDijaloga_ = chosen;
  if (!vlasnik_) return;
  QFont f = vlasnik_->font();
  f.setFamily(chosen.family());
  f.setBold(chosen.bold());
  f.setWeight(chosen.weight());
  f.setItalic(chosen.italic());
  f.setUnderline(chosen.underline());
  f.setStrikeOut(chosen.strikeOut());
  if (chosen.pixelSize() > 0)
    f.setPixelSize(chosen.pixelSize());
  else if (chosen.pointSizeF() > 0)
    f.setPointSizeF(chosen.pointSizeF());
  // Qt has one font per window, so the owner's font object and the window font are the same.
  vlasnik_->setFont(f);
  if (OnFontChange) {
    OnFontChange(f);
    vlasnik_->setFont(f);
  }
  // Drop-down menus and dialogs are windows of their own, which take the application's font
  // rather than their owner's: with the window's font they get the application's too.
  if (Auto_promena_fonta) {
    QApplication::setFont(f);
    // Qt tells the widgets from the event loop, a moment later; a menu opened before that
    // would still show the old size. Every widget hears of it now.
    QEvent change(QEvent::ApplicationFontChange);
    for (QWidget* w : QApplication::allWidgets()) QCoreApplication::sendEvent(w, &change);
  }
}

void TAutoMenu::OProgramu() {
  bool dozvoli = true;
  if (OnOProgramu) OnOProgramu(dozvoli);
  if (dozvoli && !Naziv_programa.isEmpty())
    CurrentDialogs().Information(vlasnik_, Naziv_programa + QLatin1Char('\r') + Autor);
}

void TAutoMenu::Kraj() {
  bool canClose = true;
  if (OnKraj) OnKraj(this, canClose);
  if (canClose && SmeDaNastavi() && Terminate) Terminate();
}

bool TAutoMenu::eventFilter(QObject* watched, QEvent* event) {
  if (watched == vlasnik_ && event->type() == QEvent::Close) {
    // The window never closes by itself; the program ends only through Terminate.
    event->ignore();
    Kraj();
    return true;
  }
  return QObject::eventFilter(watched, event);
}

}  // namespace orvela
