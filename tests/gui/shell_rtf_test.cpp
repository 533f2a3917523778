// The report's Rich Text Format store and load, and the JPEG pictures.
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QtTest>

#include "shell/jpeg_loader.h"
#include "shell/rtf.h"

using namespace orvela;

namespace {

struct Para {
  QString text;
  int indentTwips;
  bool operator==(const Para&) const = default;
};

QList<Para> Paragraphs(const QTextDocument& doc) {
  QList<Para> out;
  for (QTextBlock b = doc.begin(); b.isValid(); b = b.next())
    out << Para{b.text(), int(std::lround(b.blockFormat().textIndent() / PixelsPerPoint() * 20))};
  return out;
}

void Indent(QTextDocument& doc, double points) {
  QTextCursor c(&doc);
  c.select(QTextCursor::Document);
  QTextBlockFormat f;
  f.setTextIndent(points * PixelsPerPoint());
  c.mergeBlockFormat(f);
}

}  // namespace

class ShellRtfTest : public QObject {
  Q_OBJECT

 private slots:
  void reportRoundTrip_data() {
    QTest::addColumn<QString>("text");
    QTest::newRow("report") << QStringLiteral(
        "               RELATIVE CLOCK    480   ABSOLUTE CLOCK    480\n"
        "\n"
        " BLOCK COUNTS\n"
        " BLOCK CURRENT     TOTAL\n"
        "     1       0        26\n"
        "\n");
    QTest::newRow("braces and backslashes") << QStringLiteral("{a}\\b\\par {\\rtf1}\n\tx");
    QTest::newRow("national letters") << QStringLiteral("čćžšđ ČĆŽŠĐ € ™ 𝄞");
    QTest::newRow("empty") << QString();
    QTest::newRow("one line") << QStringLiteral("Simulacija");
  }
  void reportRoundTrip() {
    QFETCH(QString, text);
    QTextDocument doc;
    doc.setPlainText(text);
    Indent(doc, 30);
    const QByteArray rtf = WriteRtf(doc);
    QVERIFY(rtf.startsWith("{\\rtf1"));
    for (char c : rtf) QVERIFY(uchar(c) < 0x80);  // 7-bit clean
    QTextDocument back;
    QVERIFY(ReadRtf(rtf, back));
    QCOMPARE(back.toPlainText(), text);
    QCOMPARE(Paragraphs(back), Paragraphs(doc));
    QCOMPARE(Paragraphs(back).first().indentTwips, 600);
    QCOMPARE(WriteRtf(back), rtf);  // and again, byte for byte
  }

  void boldAndItalicRuns() {
    QTextDocument doc;
    QTextCursor c(&doc);
    QTextCharFormat plain;
    QTextCharFormat bold;
    bold.setFontWeight(QFont::Bold);
    QTextCharFormat italic;
    italic.setFontItalic(true);
    c.insertText(QStringLiteral("a "), plain);
    c.insertText(QStringLiteral("bold"), bold);
    c.insertText(QStringLiteral(" and "), plain);
    c.insertText(QStringLiteral("italic"), italic);
    const QByteArray rtf = WriteRtf(doc);
    QTextDocument back;
    QVERIFY(ReadRtf(rtf, back));
    QCOMPARE(back.toPlainText(), QStringLiteral("a bold and italic"));
    QCOMPARE(WriteRtf(back), rtf);
    QVERIFY(rtf.contains("\\b bold\\b0 "));
  }

  void readsForeignRtf() {
    // What a word processor writes: tables of fonts and colours, \'hh bytes, \u with fallback.
    const QByteArray rtf =
        "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}"
        "{\\colortbl;\\red0\\green0\\blue0;}{\\*\\generator Some Writer;}"
        "\\pard\\fi300 Caf\\'e9 \\u269?evapi\\par\r\n\\pard Line\\tab two\\line three}";
    QTextDocument doc;
    QVERIFY(ReadRtf(rtf, doc));
    QCOMPARE(doc.blockCount(), 2);
    QCOMPARE(doc.begin().text(), QStringLiteral("Café čevapi"));
    QCOMPARE(doc.begin().next().text(), QStringLiteral("Line\ttwo\u2028three"));
    QCOMPARE(Paragraphs(doc).at(0).indentTwips, 300);
    QCOMPARE(Paragraphs(doc).at(1).indentTwips, 0);
  }

  void nonRtfLoadsAsPlainText() {
    QTextDocument doc;
    QVERIFY(!ReadRtf("plain\r\ntext", doc));
    LoadReport("plain\r\ntext {\\b not rtf}", doc);
    QCOMPARE(doc.toPlainText(), QStringLiteral("plain\ntext {\\b not rtf}"));
  }

  void truncatedRtfDoesNotCrash() {
    const QByteArray full = "{\\rtf1{\\fonttbl{\\f0 A;}}\\pard\\fi600 abc\\par def\\'e9\\u-3913?}";
    for (int n = 5; n < full.size(); ++n) {
      QTextDocument doc;
      QVERIFY(ReadRtf(full.left(n), doc));
    }
  }

  void jpegPicturesDecode_data() {
    QTest::addColumn<QString>("file");
    QTest::addColumn<QSize>("size");
    QTest::newRow("splash") << "splash.jpg" << QSize(594, 347);
    QTest::newRow("about") << "about.jpg" << QSize(204, 176);
  }
  void jpegPicturesDecode() {
    QFETCH(QString, file);
    QFETCH(QSize, size);
    const QImage image = LoadJpeg(QStringLiteral(ORVELA_RESOURCES_DIR "/") + file);
    QVERIFY(!image.isNull());
    QCOMPARE(image.size(), size);
  }

  void badJpegGivesNullImage() {
    QVERIFY(LoadJpeg(QStringLiteral("/nonexistent/x.jpg")).isNull());
    QVERIFY(DecodeJpeg("not a jpeg at all").isNull());
    QFile f(QStringLiteral(ORVELA_RESOURCES_DIR "/splash.jpg"));
    QVERIFY(f.open(QIODevice::ReadOnly));
    const QByteArray data = f.readAll();
    DecodeJpeg(data.left(data.size() / 2));  // truncated: whatever comes back, no crash
  }
};

QTEST_MAIN(ShellRtfTest)
#include "shell_rtf_test.moc"
