// The report view's documents written and read as Rich Text Format.

#include "shell/rtf.h"

#include <QGuiApplication>
#include <QScreen>
#include <QStringDecoder>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <cmath>
#include <vector>

namespace orvela {

namespace {

// Windows-1252 code points 0x80..0x9f; the rest of the code page is Latin-1.
const char16_t kCp1252High[32] = {0x20AC, 0xFFFD, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021,
                                  0x02C6, 0x2030, 0x0160, 0x2039, 0x0152, 0xFFFD, 0x017D, 0xFFFD,
                                  0xFFFD, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022, 0x2013, 0x2014,
                                  0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0xFFFD, 0x017E, 0x0178};

QChar FromCp1252(int byte) {
  if (byte >= 0x80 && byte < 0xA0) return QChar(kCp1252High[byte - 0x80]);
  return QChar(byte);
}

void AppendEscaped(QByteArray& out, const QString& text) {
  for (QChar c : text) {
    const char16_t u = c.unicode();
    if (u == '\\' || u == '{' || u == '}') {
      out += '\\';
      out += char(u);
    } else if (u == '\t') {
      out += "\\tab ";
    } else if (u == 0x2028) {
      out += "\\line ";
    } else if (u == 0xA0) {
      out += "\\~";
    } else if (u >= 0x20 && u < 0x80) {
      out += char(u);
    } else if (u < 0x20) {
      // Other control characters have no place in a report; keep them as code points.
      out += "\\u" + QByteArray::number(int(u)) + "?";
    } else {
      out += "\\u" + QByteArray::number(int(static_cast<int16_t>(u))) + "?";
    }
  }
}

struct Run {
  QString text;
  bool bold = false;
  bool italic = false;
};

struct Paragraph {
  int firstIndentTwips = 0;
  std::vector<Run> runs;
};

struct GroupState {
  bool bold = false;
  bool italic = false;
  bool skip = false;
  int uc = 1;
};

class RtfParser {
 public:
  explicit RtfParser(const QByteArray& data) : data_(data) {}

  std::vector<Paragraph> Parse() {
    paragraphs_.emplace_back();
    std::vector<GroupState> stack;
    GroupState st;
    int pendingSkip = 0;  // fallback characters still to drop after \uN
    const qsizetype n = data_.size();
    qsizetype i = 0;
    while (i < n) {
      const char c = data_[i];
      if (c == '{') {
        stack.push_back(st);
        ++i;
        pendingSkip = 0;
        continue;
      }
      if (c == '}') {
        if (!stack.empty()) {
          st = stack.back();
          stack.pop_back();
        }
        ++i;
        pendingSkip = 0;
        if (stack.empty()) break;  // end of the document
        continue;
      }
      if (c == '\r' || c == '\n') {
        ++i;
        continue;
      }
      if (c != '\\') {
        ++i;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        if (!st.skip) AddChar(QChar(uchar(c)), st);  // plain bytes are ASCII in practice
        continue;
      }
      // A control sequence.
      ++i;
      if (i >= n) break;
      const char d = data_[i];
      if (d == '\\' || d == '{' || d == '}') {
        ++i;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        if (!st.skip) AddChar(QChar(d), st);
        continue;
      }
      if (d == '\'') {
        const QByteArray hex = data_.mid(i + 1, 2);
        i += 3;
        if (pendingSkip > 0) {
          --pendingSkip;
          continue;
        }
        bool ok = false;
        const int byte = hex.toInt(&ok, 16);
        if (ok && !st.skip) AddChar(FromCp1252(byte), st);
        continue;
      }
      if (d == '*') {
        st.skip = true;
        ++i;
        continue;
      }
      if (d == '\r' || d == '\n') {
        ++i;
        if (!st.skip) NewParagraph();
        continue;
      }
      if (!std::isalpha(uchar(d))) {
        ++i;
        if (st.skip) continue;
        if (d == '~') AddChar(QChar(0xA0), st);
        if (d == '_') AddChar(QChar('-'), st);
        continue;  // "\-" and other symbols add nothing
      }
      qsizetype start = i;
      while (i < n && std::isalpha(uchar(data_[i]))) ++i;
      const QByteArray word = data_.mid(start, i - start);
      bool hasParam = false;
      int param = 0;
      if (i < n && (data_[i] == '-' || std::isdigit(uchar(data_[i])))) {
        start = i;
        ++i;
        while (i < n && std::isdigit(uchar(data_[i]))) ++i;
        param = data_.mid(start, i - start).toInt(&hasParam);
      }
      if (i < n && data_[i] == ' ') ++i;
      pendingSkip = 0;
      ControlWord(word, hasParam, param, st, pendingSkip);
    }
    return std::move(paragraphs_);
  }

 private:
  void AddChar(QChar ch, const GroupState& st) {
    auto& runs = paragraphs_.back().runs;
    if (runs.empty() || runs.back().bold != st.bold || runs.back().italic != st.italic)
      runs.push_back(Run{QString(), st.bold, st.italic});
    runs.back().text += ch;
  }

  void NewParagraph() {
    Paragraph p;
    p.firstIndentTwips = currentIndent_;
    paragraphs_.push_back(p);
  }

  void ControlWord(const QByteArray& w, bool hasParam, int param, GroupState& st,
                   int& pendingSkip) {
    static const char* const kDestinations[] = {"fonttbl",
                                                "colortbl",
                                                "stylesheet",
                                                "info",
                                                "pict",
                                                "header",
                                                "footer",
                                                "headerl",
                                                "headerr",
                                                "footerl",
                                                "footerr",
                                                "object",
                                                "listtable",
                                                "listoverridetable",
                                                "rsidtbl",
                                                "generator",
                                                "xmlnstbl",
                                                "themedata",
                                                "colorschememapping",
                                                "latentstyles",
                                                "datastore",
                                                "fldinst",
                                                "filetbl"};
    for (const char* dest : kDestinations)
      if (w == dest) {
        st.skip = true;
        return;
      }
    if (st.skip) return;
    if (w == "par") {
      NewParagraph();
    } else if (w == "pard") {
      currentIndent_ = 0;
      paragraphs_.back().firstIndentTwips = 0;
    } else if (w == "fi") {
      currentIndent_ = hasParam ? param : 0;
      paragraphs_.back().firstIndentTwips = currentIndent_;
    } else if (w == "b") {
      st.bold = !hasParam || param != 0;
    } else if (w == "i") {
      st.italic = !hasParam || param != 0;
    } else if (w == "plain") {
      st.bold = st.italic = false;
    } else if (w == "tab") {
      AddChar(QChar('\t'), st);
    } else if (w == "line") {
      AddChar(QChar(0x2028), st);
    } else if (w == "uc") {
      st.uc = hasParam ? std::max(0, param) : 1;
    } else if (w == "u" && hasParam) {
      AddChar(QChar(char16_t(param < 0 ? param + 65536 : param)), st);
      pendingSkip = st.uc;
    } else if (w == "emdash") {
      AddChar(QChar(0x2014), st);
    } else if (w == "endash") {
      AddChar(QChar(0x2013), st);
    } else if (w == "lquote") {
      AddChar(QChar(0x2018), st);
    } else if (w == "rquote") {
      AddChar(QChar(0x2019), st);
    } else if (w == "ldblquote") {
      AddChar(QChar(0x201C), st);
    } else if (w == "rdblquote") {
      AddChar(QChar(0x201D), st);
    } else if (w == "bullet") {
      AddChar(QChar(0x2022), st);
    }
  }

  const QByteArray& data_;
  std::vector<Paragraph> paragraphs_;
  int currentIndent_ = 0;
};

int PixelsToTwips(double px) {
  return static_cast<int>(std::lround(px / PixelsPerPoint() * 20));
}
double TwipsToPixels(int twips) {
  return twips / 20.0 * PixelsPerPoint();
}

}  // namespace

double PixelsPerPoint() {
  if (QGuiApplication::instance())
    if (QScreen* s = QGuiApplication::primaryScreen()) return s->logicalDotsPerInch() / 72.0;
  return 96.0 / 72.0;
}

QByteArray WriteRtf(const QTextDocument& doc) {
  const QFont base = doc.defaultFont();
  int halfPoints = 20;
  if (base.pointSizeF() > 0)
    halfPoints = static_cast<int>(std::lround(base.pointSizeF() * 2));
  else if (base.pixelSize() > 0)
    halfPoints = static_cast<int>(std::lround(base.pixelSize() / PixelsPerPoint() * 2));
  QByteArray out = "{\\rtf1\\ansi\\ansicpg1252\\deff0\\uc1{\\fonttbl{\\f0\\fmodern\\fcharset0 ";
  AppendEscaped(out, base.family());
  out += ";}}\n\\viewkind4\\pard\\f0\\fs" + QByteArray::number(halfPoints) + "\n";
  bool first = true;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    if (!first) out += "\\par\n";
    first = false;
    out += "\\pard\\fi" + QByteArray::number(PixelsToTwips(block.blockFormat().textIndent())) + ' ';
    bool bold = false;
    bool italic = false;
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment frag = it.fragment();
      if (!frag.isValid()) continue;
      const QTextCharFormat f = frag.charFormat();
      const bool b = f.fontWeight() >= QFont::DemiBold;
      const bool i = f.fontItalic();
      if (b != bold) out += b ? "\\b " : "\\b0 ";
      if (i != italic) out += i ? "\\i " : "\\i0 ";
      bold = b;
      italic = i;
      AppendEscaped(out, frag.text());
    }
    if (bold) out += "\\b0 ";
    if (italic) out += "\\i0 ";
  }
  out += "\n}\n";
  return out;
}

bool IsRtf(const QByteArray& data) {
  qsizetype i = 0;
  if (data.startsWith("\xEF\xBB\xBF")) i = 3;
  return data.mid(i, 5) == "{\\rtf";
}

bool ReadRtf(const QByteArray& data, QTextDocument& doc) {
  if (!IsRtf(data)) return false;
  const qsizetype bom = data.startsWith("\xEF\xBB\xBF") ? 3 : 0;
  const QByteArray body = data.mid(bom);
  RtfParser parser(body);
  const std::vector<Paragraph> paragraphs = parser.Parse();
  doc.clear();
  QTextCursor cursor(&doc);
  bool first = true;
  for (const Paragraph& p : paragraphs) {
    QTextBlockFormat bf;
    bf.setTextIndent(TwipsToPixels(p.firstIndentTwips));
    if (first)
      cursor.setBlockFormat(bf);
    else
      cursor.insertBlock(bf, QTextCharFormat());
    first = false;
    for (const Run& r : p.runs) {
      QTextCharFormat cf;
      cf.setFontWeight(r.bold ? QFont::Bold : QFont::Normal);
      cf.setFontItalic(r.italic);
      cursor.insertText(r.text, cf);
    }
  }
  doc.setModified(false);
  return true;
}

void LoadReport(const QByteArray& data, QTextDocument& doc) {
  if (ReadRtf(data, doc)) return;
  QStringDecoder utf8(QStringDecoder::Utf8);
  QString text = utf8(data);
  if (utf8.hasError()) text = QString::fromLatin1(data);
  text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
  doc.setPlainText(text);
}

}  // namespace orvela
