// The block diagram editor: placing, linking and editing symbols, and the diagram's files.

#include "diagram/form_dijagram.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSaveFile>
#include <QScreen>
#include <QScrollArea>
#include <QStyle>
#include <QTextCursor>
#include <QToolButton>
#include <QVBoxLayout>
#include <algorithm>
#include <memory>
#include <vector>

#include "assembler/card_fields.h"
#include "common/text_encoding.h"
#include "diagram/graficki_simboli.h"
#include "diagram/slike_dugmadi.h"
#include "gui_common/dialogs.h"

namespace orvela {

namespace {

// Filter for both file dialogs; SaNastavkomBd adds ".bd" to a name typed without an extension, so
// such a name still matches it.
const QString kFilter = QStringLiteral("Blok dijagram (*.bd)");
// The two dialogs really start in different folders.
const QString kFolderOtvori = QStringLiteral("BlokDijagram");
const QString kFolderSnimi = QStringLiteral("BlokDijagrami");

constexpr int kRazmak = 90;       // rows of the main column; the 91-pixel symbols overlap by one
constexpr int kPomakGrane = 140;  // the side column stands this far right of the main one

// Decides by kind name. Everywhere in this file, the symbol right after a TRANSFER is taken as
// that TRANSFER's branch target.
bool JeTransfer(const TSimbol* s) {
  return s->Vrsta() == QLatin1String("transfer");
}

// Unchecked cast: call it only for a symbol that JeTransfer accepts.
QString Transfer_Cilj(const TSimbol* s) {
  return static_cast<const TSimbolTransfer*>(s)->Cilj()->text();
}

}  // namespace

// The whole file is decoded at once with DecodeText's default legacy code page. It is split on LF
// only, so a CR is stripped per line. Example: "a\r\nb\r\n" splits into "a", "b", "" and gives
// {"a", "b"}. An empty file splits into one empty piece, which is removed, giving no lines.
QStringList LinijeFajla(const QByteArray& data) {
  // UTF-8 (a byte order mark dropped), or the Windows code page of files from Windows.
  const QString text = QString::fromStdString(
      DecodeText(std::string_view(data.constData(), static_cast<size_t>(data.size()))).Text);
  QStringList lines = text.split(QLatin1Char('\n'));
  if (!lines.isEmpty() && lines.last().isEmpty()) lines.removeLast();
  for (QString& line : lines) {
    if (line.endsWith(QLatin1Char('\r'))) line.chop(1);
  }
  return lines;
}

// A name that already has any suffix is kept: "m.txt" stays as it is. "m." gives "m.bd", since its
// suffix is empty, and "m" gives "m.bd".
QString SaNastavkomBd(const QString& name) {
  if (!QFileInfo(name).suffix().isEmpty()) return name;
  return name.endsWith(QLatin1Char('.')) ? name + QStringLiteral("bd")
                                         : name + QStringLiteral(".bd");
}

// Order matters: raspored_ must exist before NovaPovrsina adds the drawing area to it, and ostava_
// before any symbol is made or parked.
TFormDijagram::TFormDijagram(QWidget* parent, QPlainTextEdit* kod,
                             std::function<void()> prikaziIzvor)
    : QDialog(parent), kod_(kod), prikaziIzvor_(std::move(prikaziIzvor)) {
  setObjectName(QStringLiteral("FormDijagram"));
  setWindowTitle(QStringLiteral("Blok dijagram"));
  QFont font(QStringLiteral("MS Sans Serif"));
  font.setPixelSize(11);
  setFont(font);
  resize(767, 567);

  raspored_ = new QVBoxLayout(this);
  raspored_->setContentsMargins(0, 0, 0, 0);
  raspored_->setSpacing(0);

  panVrh_ = new QFrame(this);
  panVrh_->setObjectName(QStringLiteral("panVrh"));
  panVrh_->setFixedHeight(57);
  panVrh_->setFrameShape(QFrame::StyledPanel);
  panVrh_->setFrameShadow(QFrame::Raised);
  raspored_->addWidget(panVrh_);
  NapraviDugmad();

  // Parking parent: symbols live here while the drawing area is deleted and rebuilt, and new
  // symbols are made here before the first layout.
  ostava_ = new QWidget(this);
  ostava_->setObjectName(QStringLiteral("parking"));
  ostava_->hide();

  NovaPovrsina();
}

TFormDijagram::~TFormDijagram() = default;

// Each table row becomes one button wired to its slot through a member-function pointer. Positions
// are fixed pixel coordinates on panVrh_.
void TFormDijagram::NapraviDugmad() {
  struct Malo {
    const char* ime;
    int left;
    int width;
    QStyle::StandardPixmap slika;
    const char* hint;
    void (TFormDijagram::*komanda)();
  };
  const Malo mala[] = {
      {"SpeedButton3", 8, 33, QStyle::SP_DialogOpenButton, "Otvori postojeci blok dijagram",
       &TFormDijagram::SpeedButton3Click},
      {"SpeedButton4", 48, 33, QStyle::SP_DialogSaveButton, "Snimi blok dijagram",
       &TFormDijagram::SpeedButton4Click},
      {"SpeedButton1", 96, 31, QStyle::SP_MediaPlay, "Prevedi blok dijagram u  GPSS/ZUK program",
       &TFormDijagram::SpeedButton1Click},
      {"SpeedButton2", 136, 33, QStyle::SP_TrashIcon, "Obrisi blok dijagram",
       &TFormDijagram::SpeedButton2Click},
  };
  for (const Malo& m : mala) {
    auto* b = new QToolButton(panVrh_);
    b->setObjectName(QString::fromLatin1(m.ime));
    b->setGeometry(m.left, 8, m.width, 41);
    b->setIcon(style()->standardIcon(m.slika));
    b->setIconSize(QSize(22, 22));
    b->setAutoRaise(true);
    b->setToolTip(QString::fromLatin1(m.hint));
    b->setAccessibleName(QString::fromLatin1(m.hint));
    connect(b, &QToolButton::clicked, this, m.komanda);
  }
  // Separator lines: between Save and Translate, and between Clear and the add buttons.
  for (int x : {87, 180}) {
    auto* crta = new QFrame(panVrh_);
    crta->setFrameShape(QFrame::VLine);
    crta->setFrameShadow(QFrame::Sunken);
    crta->setGeometry(x, 6, 2, 45);
  }

  struct Veliko {
    const char* ime;
    int left;
    const char* vrsta;
    void (TFormDijagram::*komanda)();
  };
  const Veliko velika[] = {
      {"BitBtn1", 192, "generate", &TFormDijagram::BitBtn1Click},
      {"BitBtn2", 304, "advance", &TFormDijagram::BitBtn2Click},
      {"BitBtn3", 416, "transfer", &TFormDijagram::BitBtn3Click},
      {"BitBtn4", 528, "terminate", &TFormDijagram::BitBtn4Click},
      {"BitBtn5", 640, "start", &TFormDijagram::BitBtn5Click},
  };
  for (const Veliko& v : velika) {
    auto* b = new QPushButton(panVrh_);
    b->setObjectName(QString::fromLatin1(v.ime));
    b->setGeometry(v.left, 8, 103, 43);
    QPixmap slika = SlikaDugmetaZaDodavanje(QString::fromLatin1(v.vrsta));
    b->setIcon(slika);
    b->setIconSize(slika.size());
    b->setAccessibleName(QString::fromLatin1(v.vrsta).toUpper());
    // Enter in a symbol's edit box must not add a symbol.
    b->setAutoDefault(false);
    b->setFocusPolicy(Qt::NoFocus);
    connect(b, &QPushButton::clicked, this, v.komanda);
  }
}

// Centres the dialog on its screen only on the first show. Later shows keep wherever the user
// moved it.
void TFormDijagram::showEvent(QShowEvent* event) {
  if (!centriran_) {
    centriran_ = true;
    if (QScreen* ekran = screen()) move(ekran->availableGeometry().center() - rect().center());
  }
  QDialog::showEvent(event);
}

// Deleting the scroll area deletes its canvas and every child widget. The symbols are moved to
// ostava_ first so they survive and simboli_ does not dangle. On the first call sbDijagram_ is
// null and the delete does nothing.
void TFormDijagram::NovaPovrsina() {
  for (TSimbol* s : simboli_) s->setParent(ostava_);
  delete sbDijagram_;

  sbDijagram_ = new QScrollArea(this);
  sbDijagram_->setObjectName(QStringLiteral("sbDijagram"));
  sbDijagram_->setWidgetResizable(true);
  auto* platno = new QWidget;
  QPalette pal = platno->palette();
  pal.setColor(QPalette::Window, Qt::white);
  platno->setPalette(pal);
  platno->setAutoFillBackground(true);
  sbDijagram_->setWidget(platno);
  raspored_->addWidget(sbDijagram_, 1);
}

// Rebuilds the canvas and places every symbol again. Example: GENERATE, TRANSFER, ADVANCE,
// TERMINATE. GENERATE goes to the main column at y 0 and TRANSFER at y 90. ADVANCE follows a
// TRANSFER, so it goes to the side column at y (2-0-1)*90 = 90, beside its TRANSFER, and grane
// becomes 1. TERMINATE goes to the main column at (3-1)*90 = 180.
void TFormDijagram::Rasporedi() {
  NovaPovrsina();
  QWidget* platno = sbDijagram_->widget();
  // A window narrower than a symbol keeps the main column at the left edge, wholly visible.
  const int levo = std::max(0, (frameGeometry().width() - kPomakGrane) / 2);
  int grane = 0;
  QSize opseg(0, 0);
  for (int i = 0; i < simboli_.size(); ++i) {
    TSimbol* s = simboli_[i];
    s->setParent(platno);
    // A branch target takes the side picture and its TRANSFER's row, and its label is overwritten
    // with the TRANSFER's target field. GpssProgram therefore emits the label only as of the last
    // layout.
    if (i > 0 && JeTransfer(simboli_[i - 1])) {
      s->PrikaziLevo();
      s->move(levo + kPomakGrane, (i - grane - 1) * kRazmak);
      s->SetLabela(Transfer_Cilj(simboli_[i - 1]));
      ++grane;
    } else {
      s->PrikaziNormalno();
      s->move(levo, (i - grane) * kRazmak);
    }
    s->show();
    // Tracks the bottom-right corner over all symbols. It becomes the canvas minimum size, so the
    // scroll area scrolls to show every symbol.
    opseg = opseg.expandedTo(QSize(s->geometry().right() + 1, s->geometry().bottom() + 1));
  }
  platno->setMinimumSize(opseg);
}

// Branch targets are held out of the main sequence and emitted just before the next START.
// Example: GENERATE, TRANSFER, ADVANCE, TERMINATE, START gives SIMULATE, GENERATE, TRANSFER,
// TERMINATE, ADVANCE, START, END. Target labels come from Rasporedi, so lay the diagram out first.
QStringList TFormDijagram::GpssProgram() const {
  QStringList lines{QStringLiteral("SIMULATE")};
  // Branch targets wait for the next START; no fixed limit on how many.
  std::vector<const TSimbol*> zadrzani;
  for (int i = 0; i < simboli_.size(); ++i) {
    const TSimbol* s = simboli_[i];
    if (i > 0 && JeTransfer(simboli_[i - 1])) {
      zadrzani.push_back(s);
      continue;
    }
    if (s->Vrsta() == QLatin1String("start")) {
      for (const TSimbol* z : zadrzani) lines << z->TekstBloka();
      zadrzani.clear();
    }
    lines << s->TekstBloka();
  }
  lines << QStringLiteral("END");
  return lines;
}

// Replaces the whole editor text. Without an editor it does nothing.
void TFormDijagram::Prevedi() {
  if (!kod_) return;
  // One undoable edit: the user can get the text that was there back with Undo.
  QTextCursor cursor(kod_->document());
  cursor.beginEditBlock();
  cursor.select(QTextCursor::Document);
  cursor.insertText(GpssProgram().join(QLatin1Char('\n')));
  cursor.endEditBlock();
  // Puts the cursor at the start so the program's first line is in view.
  kod_->moveCursor(QTextCursor::Start);
  // The generated program is not saved anywhere yet: the editor counts it as changed, so
  // the next key release in the editor marks the model modified.
  kod_->document()->setModified(true);
}

// The symbol is made inside ostava_, and Rasporedi moves it onto the canvas. A picture error is
// shown and gives nullptr; an unknown kind also gives nullptr, with no message.
TSimbol* TFormDijagram::Dodaj(const QString& vrsta) {
  TSimbol* s = nullptr;
  try {
    s = TSimbol::Napravi(vrsta, ostava_);
  } catch (const TGreskaSlike& e) {
    CurrentDialogs().Error(this, QString::fromStdString(e.what()));
    return nullptr;
  }
  if (!s) return nullptr;
  simboli_.append(s);
  Rasporedi();
  return s;
}

void TFormDijagram::BitBtn1Click() {
  Dodaj(QStringLiteral("generate"));
}
void TFormDijagram::BitBtn2Click() {
  Dodaj(QStringLiteral("advance"));
}
void TFormDijagram::BitBtn3Click() {
  Dodaj(QStringLiteral("transfer"));
}
void TFormDijagram::BitBtn4Click() {
  Dodaj(QStringLiteral("terminate"));
}
void TFormDijagram::BitBtn5Click() {
  Dodaj(QStringLiteral("start"));
}

// The label is checked as Latin-1 bytes and must be at most six characters. Symbols are numbered
// from 1 in the message.
QStringList TFormDijagram::LoseOznake() const {
  QStringList lose;
  for (int i = 0; i < simboli_.size(); ++i) {
    if (!JeTransfer(simboli_[i])) continue;
    const QString cilj = Transfer_Cilj(simboli_[i]);
    // The label field holds six characters; a longer label runs into the keyword.
    if (cilj.size() <= 6 && IsSymbolicLabel(cilj.toLatin1().toStdString())) continue;
    lose << QStringLiteral("oznaka cilja \"%1\" simbola TRANSFER (%2. simbol dijagrama)")
                .arg(cilj)
                .arg(i + 1);
  }
  return lose;
}

// Rasporedi runs first so each branch target's label matches its TRANSFER's target before the
// program is built. The dialog then shows the source page and closes with accept.
void TFormDijagram::SpeedButton1Click() {
  Rasporedi();
  Prevedi();
  // Said now, while the user still sees which symbol it is, not later as an assembler error.
  const QStringList lose = LoseOznake();
  if (!lose.isEmpty()) {
    CurrentDialogs().Information(
        this, QStringLiteral("Prevedeni program nece proci asembler: %1.\n\nOznaka ima od 3 do "
                             "6 znakova: prva tri su slova, ostali slova ili cifre, i ne sme "
                             "biti naziv GPSS naredbe (na primer DRUGI ili IZLAZ1). Ispravite "
                             "oznaku u blok dijagramu i ponovo prevedite.")
                  .arg(lose.join(QStringLiteral(", "))));
  }
  if (prikaziIzvor_) prikaziIzvor_();
  accept();
}

// The list is emptied before deleting, so simboli_ never holds a deleted symbol. NovaPovrsina has
// already parked them off the canvas.
void TFormDijagram::SpeedButton2Click() {
  NovaPovrsina();
  QList<TSimbol*> stari;
  stari.swap(simboli_);
  qDeleteAll(stari);
}

void TFormDijagram::SpeedButton3Click() {
  QString ime = CurrentDialogs().OpenFileName(this, QStringLiteral("Otvori blok dijagram"),
                                              kFolderOtvori, kFilter);
  if (ime.isEmpty()) return;
  // An existing name is used as typed. Only a name that does not exist gets ".bd" added.
  if (!QFileInfo::exists(ime)) ime = SaNastavkomBd(ime);
  if (Otvori(ime)) CurrentDialogs().Information(this, QStringLiteral("Blok dijagram ucitan!"));
}

// Appends to the current diagram rather than replacing it. Symbols are held in unique_ptr until
// all lines are read, so a picture error on a later line deletes the ones already made. Blank
// lines are not counted as skipped. An empty file loads nothing and still returns true.
bool TFormDijagram::Otvori(const QString& ime) {
  QFile fajl(ime);
  if (!fajl.open(QIODevice::ReadOnly)) {
    CurrentDialogs().Error(this, QStringLiteral("Ne mogu da otvorim fajl \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(ime), fajl.errorString()));
    return false;
  }
  QByteArray data = fajl.readAll();
  if (fajl.error() != QFileDevice::NoError) {
    CurrentDialogs().Error(this, QStringLiteral("Greska pri citanju fajla \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(ime), fajl.errorString()));
    return false;
  }

  // Make every symbol first, so a failure leaves the diagram as it was.
  std::vector<std::unique_ptr<TSimbol>> novi;
  int preskoceno = 0;
  int prviPreskoceni = 0;
  const QStringList linije = LinijeFajla(data);
  try {
    for (int n = 0; n < linije.size(); ++n) {
      std::unique_ptr<TSimbol> s(TSimbol::IzZapisa(linije[n], ostava_));
      if (s) {
        novi.push_back(std::move(s));
      } else if (!linije[n].trimmed().isEmpty()) {
        // Line numbers in the message count from 1.
        if (preskoceno++ == 0) prviPreskoceni = n + 1;
      }
    }
  } catch (const TGreskaSlike& e) {
    CurrentDialogs().Error(this, QString::fromStdString(e.what()));
    return false;
  }
  if (novi.empty() && preskoceno > 0) {
    // Not one line describes a symbol: this is no block diagram, and nothing was loaded.
    CurrentDialogs().Error(
        this, QStringLiteral("Fajl \"%1\" nije blok dijagram.").arg(QDir::toNativeSeparators(ime)));
    return false;
  }
  // Ownership passes to simboli_; the symbols stay in ostava_ until Rasporedi reparents them.
  for (auto& s : novi) simboli_.append(s.release());
  Rasporedi();
  if (preskoceno > 0) {
    CurrentDialogs().Information(
        this,
        QStringLiteral("Preskoceno redova koji ne opisuju nijedan simbol: %1 (prvi je red %2).")
            .arg(preskoceno)
            .arg(prviPreskoceni));
  }
  return true;
}

void TFormDijagram::SpeedButton4Click() {
  const QString izabrano = CurrentDialogs().SaveFileName(
      this, QStringLiteral("Snimi blok dijagram"), kFolderSnimi, kFilter);
  if (izabrano.isEmpty()) return;
  // A name with any extension is kept; only a name without one gets ".bd".
  const QString ime = SaNastavkomBd(izabrano);
  // The dialog asked about the name as typed; ask again for the completed one.
  if (ime != izabrano && QFileInfo::exists(ime) &&
      CurrentDialogs().Question(
          this,
          QStringLiteral("Fajl \"%1\" vec postoji. Da li zelite da ga zamenite?")
              .arg(QDir::toNativeSeparators(ime)),
          QMessageBox::Yes | QMessageBox::No) != QMessageBox::Yes) {
    return;
  }

  QByteArray data;
  // UTF-8 without a byte order mark, one CR LF after each symbol; LinijeFajla and DecodeText read
  // this back unchanged.
  for (const TSimbol* s : simboli_) data += (s->Zapis() + QStringLiteral("\r\n")).toUtf8();
  // QSaveFile writes beside the old file and renames: a failed save leaves it whole.
  QSaveFile fajl(ime);
  // A short write counts as a failure as well, so commit never replaces the old file with a
  // partial one.
  if (!fajl.open(QIODevice::WriteOnly) || fajl.write(data) != data.size() || !fajl.commit()) {
    CurrentDialogs().Error(this, QStringLiteral("Ne mogu da snimim fajl \"%1\": %2")
                                     .arg(QDir::toNativeSeparators(ime), fajl.errorString()));
    return;
  }
  CurrentDialogs().Information(this, QStringLiteral("Blok dijagram snimljen!"));
}

}  // namespace orvela
