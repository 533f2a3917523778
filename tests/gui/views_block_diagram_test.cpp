// "Blok dijagram modela": the layout of the model's blocks, the window beside a stepped run,
// and the SVG and PDF exports, offscreen.
#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScrollArea>
#include <QSlider>
#include <QSvgRenderer>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QtTest>
#include <algorithm>
#include <set>
#include <tuple>

#include "assembler/assembler.h"
#include "common/message_file.h"
#include "shell/main_window.h"
#include "shell/step_window.h"
#include "support/fake_dialogs.h"
#include "support/file_bytes.h"
#include "support/pdf_text.h"
#include "views/block_diagram_layout.h"
#include "views/block_diagram_window.h"

using namespace orvela;

namespace {

struct Assembled {
  ModelImage Image;
  QStringList Listing;
  int Result = 1;
};

Assembled AssembleText(const QString& text, Dialect dialect = Dialect::kClassic) {
  Assembled a;
  const MessageFile messages = MessageFile::Read(ORVELA_RESOURCES_DIR, std::string("GPSSASM.ERR"));
  TMSLst listing;
  AssemblerOptions options;
  options.Language = dialect;
  a.Result = Assemble(text.toStdString(), messages, a.Image, listing, options);
  for (const std::string& line : listing.Lines) a.Listing << QString::fromStdString(line);
  return a;
}

QString ReadModel(const QString& path) {
  QString text = QString::fromUtf8(ReadAll(path));
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  return text;
}

/// Every exit kind once. Blocks and their exits, by hand from the cards:
///  1 GENERATE -> 2;  2 TEST -> 3, false -> 9 (AWAY);  3 GATE -> 4, false -> 9;
///  4 TRANSFER .250,,SIDE: B left out is the next block 5, C is SIDE = 7 (share .250);
///  5 SEIZE -> 6;  6 TRANSFER ,DONE -> 10;  7 LINK 2 -> 13 (the UNLINK of chain 2);
///  8 TERMINATE: none;  9 ASSIGN -> 10;  10 RELEASE -> 11;  11 TERMINATE: none;
///  12 GENERATE (second column) -> 13;  13 UNLINK 2,AWAY,ALL: members -> 9, itself (D left
///  out: the next block) -> 14;  14 TERMINATE: none.  Fifteen edges.
const QString kEveryExit = QStringLiteral(
    "         SIMULATE\n"
    "         GENERATE 10\n"
    "         TEST L Q1,5,AWAY\n"
    "         GATE NU 1,AWAY\n"
    "         TRANSFER .250,,SIDE\n"
    "         SEIZE 1\n"
    "         TRANSFER ,DONE\n"
    "SIDE     LINK 2,FIFO\n"
    "         TERMINATE\n"
    "AWAY     ASSIGN 1,5\n"
    "DONE     RELEASE 1\n"
    "         TERMINATE 1\n"
    "         GENERATE 50\n"
    "         UNLINK 2,AWAY,ALL\n"
    "         TERMINATE\n"
    "         START 1\n"
    "         END\n");

/// Five segments of twelve blocks: 60 blocks. Segment k (blocks b+1..b+12, b = 12(k-1)):
/// GENERATE, QUEUE k, TEST L Qk,20,OUTk, SEIZE k, DEPART k, ADVANCE, RELEASE k,
/// GATE LR k,OUTk, ASSIGN, TRANSFER .300,,OUTk, SAVEVALUE, OUTk TERMINATE. Its exits: eleven
/// to the next block (all but TERMINATE), plus TEST's, GATE's and TRANSFER's to OUTk (b+12);
/// TRANSFER's B is the next block. 14 per segment, 70 in all.
QString SixtyBlocks() {
  QString m = QStringLiteral("         SIMULATE\n");
  for (int k = 1; k <= 5; ++k) {
    const QString out = QStringLiteral("OUT") + QChar('A' + k - 1);
    m += QStringLiteral("         GENERATE 10,5\n");
    m += QStringLiteral("         QUEUE %1\n").arg(k);
    m += QStringLiteral("         TEST L Q%1,20,%2\n").arg(k).arg(out);
    m += QStringLiteral("         SEIZE %1\n").arg(k);
    m += QStringLiteral("         DEPART %1\n").arg(k);
    m += QStringLiteral("         ADVANCE 8,3\n");
    m += QStringLiteral("         RELEASE %1\n").arg(k);
    m += QStringLiteral("         GATE LR %1,%2\n").arg(k).arg(out);
    m += QStringLiteral("         ASSIGN 1,%1\n").arg(k);
    m += QStringLiteral("         TRANSFER .300,,%1\n").arg(out);
    m += QStringLiteral("         SAVEVALUE %1+,1\n").arg(k);
    m += out.leftJustified(9) + QStringLiteral("TERMINATE 1\n");
  }
  m += QStringLiteral("         START 10\n         END\n");
  return m;
}

using Exits = std::set<std::tuple<int, int, EdgeKind>>;

/// Extended models, each exit worked out by hand from the cards (S next block, T TRANSFER).
struct ExtendedCase {
  const char* Name;
  QString Model;
  Exits Expected;
  std::set<int> Computed;  ///< blocks whose exit is computed at run time
};

std::vector<ExtendedCase> ExtendedCases() {
  using K = EdgeKind;
  return {
      // 1 GENERATE -> 2; 2 SPLIT S 3, copies to COPY 10; 3 ASSIGN -> 4; 4 ADVANCE -> 5;
      // 5 LOOP S 6, while P1 > 0 back to AGAIN 4; 6 SELECT S 7, none found to NONE 11;
      // 7 TRANSFER SBR to SUB 12 (C = 3 is the parameter for the way back: no arrow to block
      // 3); 8 TRANSFER SIM, B left out = 9, C LATE 13; 9-11 TERMINATE; 12 ADVANCE -> 13;
      // 13 TRANSFER P,3,1: computed, no arrow.
      {"split loop select sbr sim p",
       QStringLiteral("         SIMULATE\n"
                      "         GENERATE 10\n"
                      "         SPLIT 2,COPY\n"
                      "         ASSIGN 1,3\n"
                      "AGAIN    ADVANCE 1\n"
                      "         LOOP 1,AGAIN\n"
                      "         SELECT NU 2,1,3,,,NONE\n"
                      "         TRANSFER SBR,SUB,3\n"
                      "         TRANSFER SIM,,LATE\n"
                      "         TERMINATE 1\n"
                      "COPY     TERMINATE\n"
                      "NONE     TERMINATE\n"
                      "SUB      ADVANCE 2\n"
                      "LATE     TRANSFER P,3,1\n"
                      "         START 1\n"
                      "         END\n"),
       {{1, 2, K::kSequential},
        {2, 3, K::kSequential},
        {2, 10, K::kSplitCopy},
        {3, 4, K::kSequential},
        {4, 5, K::kSequential},
        {5, 6, K::kSequential},
        {5, 4, K::kLoopBack},
        {6, 7, K::kSequential},
        {6, 11, K::kNoneFound},
        {7, 12, K::kTransfer},
        {8, 9, K::kTransfer},
        {8, 13, K::kTransfer},
        {12, 13, K::kSequential}},
       {13}},
      // 1 GENERATE -> 2; 2 PREEMPT S 3, the owner to AWAY 9; 3 -> 4; 4 RETURN -> 5; 5 COUNT
      // -> 6 (no exit of its own); 6 GATE FV S 7, else AWAY 9; 7 TRANSFER PICK AWAY..LAST:
      // 9, 10 and 11; 8-11 TERMINATE. Second column: 12 GENERATE -> 13; 13 FUNAVAIL S 14,
      // the owner to AWAY 9; 14 SUNAVAIL -> 15; 15 TRANSFER ALL,AWAY,LAST,2: 9 and 11.
      // Third: 16 GENERATE -> 17; 17 SPLIT S 18, copy to RIGHT 20; 18 MATCH S 19, its
      // conjugate 20 (one line for the pair); 19 TERMINATE; 20 MATCH S 21; 21 TERMINATE.
      {"preempt funavail pick all match",
       QStringLiteral("         SIMULATE\n"
                      "         GENERATE 10\n"
                      "         PREEMPT 1,PR,AWAY,2,RE\n"
                      "         ADVANCE 5\n"
                      "         RETURN 1\n"
                      "         COUNT NU 3,1,2\n"
                      "         GATE FV 1,AWAY\n"
                      "         TRANSFER PICK,AWAY,LAST\n"
                      "         TERMINATE\n"
                      "AWAY     TERMINATE\n"
                      "         TERMINATE\n"
                      "LAST     TERMINATE\n"
                      "         GENERATE 100\n"
                      "         FUNAVAIL 1,RE,AWAY,3\n"
                      "         SUNAVAIL 1\n"
                      "         TRANSFER ALL,AWAY,LAST,2\n"
                      "         GENERATE 50\n"
                      "         SPLIT 1,RIGHT\n"
                      "LEFT     MATCH RIGHT\n"
                      "         TERMINATE 1\n"
                      "RIGHT    MATCH LEFT\n"
                      "         TERMINATE\n"
                      "         START 1\n"
                      "         END\n"),
       {{1, 2, K::kSequential},   {2, 3, K::kSequential},  {2, 9, K::kDisplaced},
        {3, 4, K::kSequential},   {4, 5, K::kSequential},  {5, 6, K::kSequential},
        {6, 7, K::kSequential},   {6, 9, K::kGateFalse},   {7, 9, K::kTransfer},
        {7, 10, K::kTransfer},    {7, 11, K::kTransfer},   {12, 13, K::kSequential},
        {13, 14, K::kSequential}, {13, 9, K::kDisplaced},  {14, 15, K::kSequential},
        {15, 9, K::kTransfer},    {15, 11, K::kTransfer},  {16, 17, K::kSequential},
        {17, 18, K::kSequential}, {17, 20, K::kSplitCopy}, {18, 19, K::kSequential},
        {18, 20, K::kMatchPair},  {20, 21, K::kSequential}},
       {}},
      // PICK over eight blocks (3..10), more than kMostRangeArrows: the first and the last.
      // 1 GENERATE -> 2; 2 TRANSFER PICK to 3 and 10; 3-10 TERMINATE; 11 TRANSFER ,*2: its
      // B is a parameter, computed.
      {"long pick",
       QStringLiteral("         SIMULATE\n"
                      "         GENERATE 10\n"
                      "         TRANSFER PICK,T1,T8\n"
                      "T1       TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "         TERMINATE 1\n"
                      "T8       TERMINATE 1\n"
                      "         TRANSFER ,*2\n"
                      "         START 1\n"
                      "         END\n"),
       {{1, 2, K::kSequential}, {2, 3, K::kTransfer}, {2, 10, K::kTransfer}},
       {11}},
  };
}

QRectF Room(const DiagramNode& n, double side) {
  return QRectF(n.X - side, n.Y, n.Width + 2 * side, n.Height);
}

/// What every layout must be: a node per block, no two symbols (with the room beside them)
/// overlapping, every exit an edge whose ends lie at its blocks, columns apart.
void CheckLayout(const ModelImage& image, const DiagramLayout& l, const char* model) {
  QVERIFY2(l.Error.empty(), model);
  int blocks = 0;
  for (const TStatement& st : image.StatementTable) blocks += st.StatementClass == kBlockClass;
  QCOMPARE(static_cast<int>(l.Nodes.size()), blocks);
  const double side = DiagramInput{}.SideRoom;
  for (size_t i = 0; i < l.Nodes.size(); ++i) {
    for (size_t j = i + 1; j < l.Nodes.size(); ++j) {
      QVERIFY2(!Room(l.Nodes[i], side).intersects(Room(l.Nodes[j], side)),
               qPrintable(QStringLiteral("%1: blocks %2 and %3 overlap")
                              .arg(model)
                              .arg(l.Nodes[i].Block)
                              .arg(l.Nodes[j].Block)));
    }
    QVERIFY(l.Nodes[i].X >= 0 && l.Nodes[i].X + l.Nodes[i].Width <= l.Width);
    QVERIFY(l.Nodes[i].Y >= 0 && l.Nodes[i].Y + l.Nodes[i].Height <= l.Height);
  }
  // Columns: a segment's blocks one under another, the columns side by side.
  std::map<int, std::pair<double, double>> across;
  for (size_t i = 0; i < l.Nodes.size(); ++i) {
    const DiagramNode& n = l.Nodes[i];
    auto [it, fresh] = across.try_emplace(n.Column, n.X, n.X + n.Width);
    it->second.first = std::min(it->second.first, n.X);
    it->second.second = std::max(it->second.second, n.X + n.Width);
    if (i > 0 && l.Nodes[i - 1].Column == n.Column) QVERIFY(n.Y > l.Nodes[i - 1].Y);
  }
  for (auto a = across.begin(); a != across.end(); ++a) {
    for (auto b = std::next(a); b != across.end(); ++b)
      QVERIFY(a->second.second < b->second.first || b->second.second < a->second.first);
  }
  const std::vector<DiagramEdge> exits = BlockExits(image);
  QCOMPARE(l.Edges.size(), exits.size());
  for (size_t k = 0; k < exits.size(); ++k) {
    const DiagramEdge& e = l.Edges[k];
    QCOMPARE(e.From, exits[k].From);
    QCOMPARE(e.To, exits[k].To);
    QVERIFY2(e.Points.size() >= 4 && (e.Points.size() - 1) % 3 == 0, model);
    const QRectF from = Room(*l.NodeOf(e.From), side).adjusted(-3, -3, 3, 3);
    const QRectF to = Room(*l.NodeOf(e.To), side).adjusted(-3, -3, 3, 3);
    QVERIFY2(from.contains(QPointF(e.Points[0].X, e.Points[0].Y)), model);
    QVERIFY2(to.contains(QPointF(e.ArrowTip.X, e.ArrowTip.Y)), model);
  }
}

}  // namespace

class ViewsBlockDiagramTest : public QObject {
  Q_OBJECT

 private slots:
  void init() {
    dir_ = std::make_unique<QTemporaryDir>();
    QVERIFY(dir_->isValid());
    QVERIFY(QDir(dir_->path()).mkdir(QStringLiteral("prog")));
    prog_ = dir_->filePath(QStringLiteral("prog")) + QLatin1Char('/');
    for (const char* f : {"GPSSASM.ERR", "GPSS.ERR"})
      QVERIFY(QFile::copy(QStringLiteral(ORVELA_RESOURCES_DIR "/") + QLatin1String(f),
                          prog_ + QLatin1String(f)));
  }

  void everyExitIsAnEdge() {
    const Assembled a = AssembleText(kEveryExit);
    QCOMPARE(a.Result, 0);
    DiagramInput in;
    in.Image = &a.Image;
    in.CardTexts = CardsOfListing(a.Listing);
    const DiagramLayout l = LayOutBlockDiagram(in);
    CheckLayout(a.Image, l, "every exit");
    using K = EdgeKind;
    const std::set<std::tuple<int, int, K>> expected = {
        {1, 2, K::kSequential},   {2, 3, K::kSequential},  {2, 9, K::kTestFalse},
        {3, 4, K::kSequential},   {3, 9, K::kGateFalse},   {4, 5, K::kTransfer},
        {4, 7, K::kTransfer},     {5, 6, K::kSequential},  {6, 10, K::kTransfer},
        {7, 13, K::kLinkChain},   {9, 10, K::kSequential}, {10, 11, K::kSequential},
        {12, 13, K::kSequential}, {13, 9, K::kUnlinked},   {13, 14, K::kSequential}};
    std::set<std::tuple<int, int, K>> got;
    for (const DiagramEdge& e : l.Edges) got.insert({e.From, e.To, e.Kind});
    QCOMPARE(l.Edges.size(), size_t{15});
    QVERIFY(got == expected);
    // TRANSFER .250 sends a quarter to C.
    for (const DiagramEdge& e : l.Edges) {
      if (e.From == 4 && e.To == 7) QCOMPARE(e.Text, std::string(".250"));
    }
    // Columns: blocks 1..11 in the first, 12..14 in the second.
    QCOMPARE(l.NodeOf(11)->Column, 0);
    QCOMPARE(l.NodeOf(12)->Column, 1);
    // The symbols and their texts: operands as the card writes them.
    QCOMPARE(l.NodeOf(2)->Shape, SymbolShape::kTest);
    QCOMPARE(QString::fromStdString(l.NodeOf(2)->Operands), QStringLiteral("L Q1,5,AWAY"));
    QCOMPARE(l.NodeOf(7)->Label, std::string("SIDE"));
    QCOMPARE(l.NodeOf(7)->Shape, SymbolShape::kLink);
    QCOMPARE(l.NodeOf(13)->Operation, std::string("UNLINK"));
  }

  void extendedExitsAreArrows() {
    for (const ExtendedCase& c : ExtendedCases()) {
      const Assembled a = AssembleText(c.Model, Dialect::kExtended);
      QVERIFY2(a.Result == 0, qPrintable(a.Listing.join('\n')));
      DiagramInput in;
      in.Image = &a.Image;
      in.CardTexts = CardsOfListing(a.Listing);
      const DiagramLayout l = LayOutBlockDiagram(in);
      CheckLayout(a.Image, l, c.Name);
      Exits got;
      for (const DiagramEdge& e : l.Edges) got.insert({e.From, e.To, e.Kind});
      QCOMPARE(l.Edges.size(), c.Expected.size());
      QVERIFY2(got == c.Expected, c.Name);
      for (const DiagramNode& n : l.Nodes)
        QVERIFY2(n.ComputedExit == (c.Computed.count(n.Block) > 0), c.Name);
    }
  }

  void modelsLayOutCleanly() {
    QStringList files;
    for (const QString& f : QDir(QStringLiteral(ORVELA_TESTS_DIR "/golden/processor"))
                                .entryList({QStringLiteral("*.gps")}))
      files << QStringLiteral(ORVELA_TESTS_DIR "/golden/processor/") + f;
    for (const QString& f :
         QDir(QStringLiteral(ORVELA_RESOURCES_DIR "/models")).entryList({QStringLiteral("*.gps")}))
      files << QStringLiteral(ORVELA_RESOURCES_DIR "/models/") + f;
    QVERIFY(files.size() >= 6);
    for (const QString& f : files) {
      const Assembled a = AssembleText(ReadModel(f));
      if (a.Result != 0) continue;  // a golden error case
      DiagramInput in;
      in.Image = &a.Image;
      in.CardTexts = CardsOfListing(a.Listing);
      CheckLayout(a.Image, LayOutBlockDiagram(in), qPrintable(f));
    }
  }

  void sixtyBlocks() {
    const Assembled a = AssembleText(SixtyBlocks());
    QCOMPARE(a.Result, 0);
    DiagramInput in;
    in.Image = &a.Image;
    in.CardTexts = CardsOfListing(a.Listing);
    const DiagramLayout l = LayOutBlockDiagram(in);
    QCOMPARE(l.Nodes.size(), size_t{60});
    QCOMPARE(l.Edges.size(), size_t{70});  // 14 per segment, by hand above
    CheckLayout(a.Image, l, "sixty blocks");
    QCOMPARE(l.NodeOf(60)->Column, 4);
    QCOMPARE(l.NodeOf(60)->Label, std::string("OUTE"));
    // TRANSFER .300,,OUTA: its C exit (block 12) takes the share.
    int shares = 0;
    for (const DiagramEdge& e : l.Edges) shares += e.From == 10 && e.To == 12 && e.Text == ".300";
    QCOMPARE(shares, 1);
  }

  void sixtyBlocksOnA4() {
    FakeDialogs dialogs;
    const Assembled a = AssembleText(SixtyBlocks());
    BlockDiagramWindow w(a.Image, a.Listing);
    const QString pdf = dir_->filePath(QStringLiteral("sezdeset.pdf"));
    QVERIFY(w.SavePdf(pdf));
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
    QVERIFY(PdfPages(pdf) >= 1);
    // Every GENERATE readable: the operation's 7.5 points drawn at no less than 0.8 of its
    // size are 6 points, 2.1 mm; a word's box is at least the letters' size.
    int generates = 0;
    for (const PdfWord& word : PdfWords(pdf)) {
      if (word.Text != QStringLiteral("GENERATE")) continue;
      ++generates;
      QVERIFY2(LetterHeight(word) >= 2.0, qPrintable(QString::number(LetterHeight(word))));
    }
    // Five symbols; one cut by a page break shows on both pages.
    QVERIFY(generates >= 5);
  }

  void steppedRunShowsItsTransactions() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(
        ReadModel(QStringLiteral(ORVELA_TESTS_DIR "/golden/processor/facility_utilisation.gps")));
    w.KorakPoKorak1->trigger();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    QApplication::setActiveWindow(s);
    QVERIFY(QTest::qWaitForWindowActive(s));
    QTest::keyClick(s->windowHandle(), Qt::Key_F6);
    BlockDiagramWindow* d = s->Dijagram();
    QVERIFY(d != nullptr);
    QCOMPARE(d->Layout().Nodes.size(), size_t{7});
    // The menu item brings up the same window while the run is being stepped.
    w.BlokDijagramModela1->trigger();
    QCOMPARE(w.ProzorDijagrama(), nullptr);
    QCOMPARE(s->Dijagram(), d);

    // Before the first step both arrivals wait at their GENERATEs (blocks 1 and 6) on the
    // future events chain: transaction 1 due at 10, transaction 2 at 100.
    const auto dotsAt = [d] {
      std::map<uint32_t, int> at;
      for (const TransactionDot& dot : d->Dots())
        at[dot.Transaction.Number] = dot.Transaction.CurrentBlock;
      return at;
    };
    QCOMPARE(dotsAt(), (std::map<uint32_t, int>{{1, 1}, {2, 6}}));
    // One step: transaction 1 enters GENERATE and SEIZE (block 2). Another: ADVANCE 20.
    QApplication::setActiveWindow(s);
    QTest::keyClick(s->windowHandle(), Qt::Key_F7);
    QCOMPARE(dotsAt(), (std::map<uint32_t, int>{{1, 2}, {2, 6}}));
    QTest::keyClick(s->windowHandle(), Qt::Key_F7);
    QCOMPARE(dotsAt(), (std::map<uint32_t, int>{{1, 3}, {2, 6}}));
    // The dot lies in the room left of its block.
    const DiagramNode* advance = d->Layout().NodeOf(3);
    for (const TransactionDot& dot : d->Dots()) {
      if (dot.Transaction.Number != 1) continue;
      QVERIFY(dot.Centre.x() < advance->X && dot.Centre.x() > advance->X - 46);
      QVERIFY(dot.Centre.y() > advance->Y && dot.Centre.y() < advance->Y + advance->Height);
      // A click on it: transaction 1, marked at its arrival at 10, now in ADVANCE 20 until
      // 30 on the future events chain, priority 0, no parameters.
      d->show();
      QVERIFY(QTest::qWaitForWindowExposed(d));
      const QPoint at = (d->Canvas->WidgetPoint(dot.Centre)).toPoint();
      d->Scroll->ensureVisible(at.x(), at.y());
      QTest::mouseClick(d->Canvas, Qt::LeftButton, {}, at);
      QCOMPARE(d->Panel->text(),
               QStringLiteral("Transakcija 1: blok 3, sledeci blok 4, prioritet 0, vreme "
                              "markiranja 10, vreme pomeranja 30, lanac: buduci dogadjaji, "
                              "parametri: nema"));
    }

    // Exports: an SVG Qt reads back, a PDF with the blocks' operations in its text.
    const QString svg = dir_->filePath(QStringLiteral("d.svg"));
    const QString pdf = dir_->filePath(QStringLiteral("d.pdf"));
    dialogs.saveNames = {svg, pdf};
    QTest::mouseClick(d->SacuvajSvg, Qt::LeftButton);
    QTest::mouseClick(d->SacuvajPdf, Qt::LeftButton);
    QVERIFY(dialogs.errors.isEmpty());
    QVERIFY(ReadAll(svg).contains("<svg"));
    QVERIFY(QSvgRenderer(svg).isValid());
    QVERIFY(ReadAll(pdf).startsWith("%PDF-"));
    const QString text = PdfPageText(pdf, 1);
    for (const char* op : {"GENERATE", "SEIZE", "ADVANCE", "RELEASE", "TERMINATE"})
      QVERIFY2(text.contains(QLatin1String(op)), op);

    // The run's end closes nothing; closing the stepping window closes its diagram.
    QPointer<BlockDiagramWindow> p(d);
    s->close();
    QTRY_VERIFY(p.isNull());
  }

  void heldTransactionsAreRings() {
    // Transaction 1 seizes facility 1 at 10 and is in ADVANCE 100 when transaction 2 takes
    // the facility by PREEMPT (block 7) at 20: 1 waits on the interrupt chain, in block 3, and
    // 2 goes on into ADVANCE 500 (block 8). Transaction 3 comes at 30 and is linked onto
    // chain 2 in block 12 (LINK), where the breakpoint is.
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.ProsireniGPSS1->trigger();
    w.kod->setPlainText(
        QStringLiteral("         SIMULATE\n"
                       "         GENERATE 10,,,1\n"
                       "         SEIZE 1\n"
                       "         ADVANCE 100\n"
                       "         RELEASE 1\n"
                       "         TERMINATE\n"
                       "         GENERATE 20,,,1\n"
                       "         PREEMPT 1\n"
                       "         ADVANCE 500\n"
                       "         RETURN 1\n"
                       "         TERMINATE\n"
                       "         GENERATE 30,,,1\n"
                       "         LINK 2,FIFO\n"
                       "         TERMINATE 1\n"
                       "         START 1\n"
                       "         END\n"));
    w.KorakPoKorak1->trigger();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    BlockDiagramWindow* d = s->OtvoriDijagram();
    const int link = s->RedBloka(12);
    QVERIFY(link >= 0);
    s->Kartice->cellClicked(link, 4);
    QCOMPARE(s->TackePrekida(), (std::set<int>{12}));
    s->DoTackePrekida->click();
    QTRY_VERIFY(!s->UToku());
    std::map<uint32_t, std::pair<int, ChainKind>> at;
    for (const TransactionDot& dot : d->Dots())
      at[dot.Transaction.Number] = {dot.Transaction.CurrentBlock, dot.Transaction.Chain};
    const std::map<uint32_t, std::pair<int, ChainKind>> expected = {
        {1, {3, ChainKind::kInterrupt}}, {2, {8, ChainKind::kFuture}}, {3, {12, ChainKind::kUser}}};
    QVERIFY(at == expected);
    d->ShowTransaction(1);
    QVERIFY2(d->Panel->text().contains(QStringLiteral("lanac: prekinut na uredjaju 1,")),
             qPrintable(d->Panel->text()));
    d->ShowTransaction(3);
    QVERIFY2(d->Panel->text().contains(QStringLiteral("lanac: korisnicki lanac 2,")),
             qPrintable(d->Panel->text()));
    QVERIFY(d->Legenda->text().contains(QStringLiteral("prazan krug")));
  }

  void animationCommandOpensStepWindowAndDiagram() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    QCOMPARE(w.AnimacijaModela1->objectName(), QStringLiteral("AnimacijaModela1"));
    QCOMPARE(w.AnimacijaModela1->shortcut(), QKeySequence(Qt::Key_F5));
    w.kod->setPlainText(
        ReadModel(QStringLiteral(ORVELA_TESTS_DIR "/golden/processor/facility_utilisation.gps")));
    w.AnimacijaModela1->trigger();
    StepWindow* s = w.ProzorKoraka();
    QVERIFY(s != nullptr);
    QVERIFY(s->Dijagram() != nullptr);
    QVERIFY(s->Animira());
    // As fast as it goes, it runs to the end and the results come as after a plain run.
    s->Brzina->setValue(StepWindow::kBrzinaNajbrze);
    QTRY_VERIFY(s->Zavrseno());
    QVERIFY(!s->Animira());
    QVERIFY(s->Dijagram()->View()->Finished);
    QCOMPARE(w.Rezultati->toPlainText().trimmed(),
             QString::fromUtf8(ReadAll(QStringLiteral(
                                   ORVELA_TESTS_DIR "/golden/processor/facility_utilisation.rez")))
                 .replace(QStringLiteral("\r\n"), QStringLiteral("\n"))
                 .trimmed());
  }

  void menuOpensTheModelsDiagram() {
    FakeDialogs dialogs;
    TAForm w(prog_);
    w.kod->setPlainText(kEveryExit);
    w.BlokDijagramModela1->trigger();
    QVERIFY(w.ProzorDijagrama() != nullptr);
    QCOMPARE(w.ProzorDijagrama()->Layout().Nodes.size(), size_t{14});
    QCOMPARE(w.ProzorDijagrama()->windowTitle(), QStringLiteral("Blok dijagram modela"));
    // A model with an error draws nothing and says why.
    w.kod->setPlainText(QStringLiteral("         SIMULATE\n         GENERAT 10\n         END\n"));
    w.BlokDijagramModela1->trigger();
    QCOMPARE(dialogs.informations.size(), 1);
  }

 private:
  std::unique_ptr<QTemporaryDir> dir_;
  QString prog_;
};

QTEST_MAIN(ViewsBlockDiagramTest)
#include "views_block_diagram_test.moc"
