// Model files a GPSS editor on Windows saved (binary header + RTF body) read as plain text.
#include "common/model_file.h"

#include <gtest/gtest.h>

namespace orvela {
namespace {

// A header such an editor might write: arbitrary bytes, NULs among them.
const std::string kHeader("GPS\0\x01\x00\xFF\x10\0\0", 10);

struct Case {
  const char* name;
  std::string bytes;
  std::string text;
};

TEST(ModelFile, RtfModelFilesReadAsTheirPlainText) {
  const Case cases[] = {
      {"header, tables, tabs and paragraphs",
       kHeader +
           "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Courier New;}}\r\n"
           "{\\colortbl ;\\red255\\green0\\blue0;}\r\n"
           "\\viewkind4\\uc1\\pard\\f0\\fs20 * model\\par\r\n"
           "\\tab GENERATE\\tab 10\\par\r\n\\tab TERMINATE\\tab 1\\par\r\n}\r\n" +
           std::string(2, '\0'),
       "* model\n\tGENERATE\t10\n\tTERMINATE\t1\n"},
      {"plain RTF file", "{\\rtf1 a\\line b}", "a\nb"},
      {"byte order mark", "\xEF\xBB\xBF{\\rtf1 a}", "a"},
      {"\\'e8 in cp1250", kHeader + "{\\rtf1\\ansi\\ansicpg1250 * \\'e8\\'9a\\'8E\\par}",
       "* čšŽ\n"},
      {"\\'e8 in cp1252", kHeader + "{\\rtf1\\ansi\\ansicpg1252 * \\'e8\\par}", "* è\n"},
      {"no code page: Windows ANSI", "{\\rtf1 \\'e8}", "è"},
      {"the font's charset",
       "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil Courier New;}"
       "{\\f1\\fnil\\fcharset238 Courier New CE;}}\\f0 \\'e8\\f1 \\'e8{\\f0 \\'e8}\\'e8\\plain "
       "\\'e8}",
       "èčèčè"},
      {"\\u with its fallback", "{\\rtf1\\ansi\\uc1 a\\u269?b\\u269\\'e8c}", "ačbčc"},
      {"\\uc2 and \\uc0", "{\\rtf1 \\uc2\\u269\\'e8\\'e8x\\uc0\\u269 y}", "čxčy"},
      {"\\uc is the group's", "{\\rtf1 {\\uc2 a}\\u269??b}", "ač?b"},
      {"a group ends the fallback", "{\\rtf1 {\\uc3\\u269?}x}", "čx"},
      {"negative \\u and surrogates", "{\\rtf1 \\u-3913?\\u-10179?\\u-8704?}", "\uF0B7\U0001F600"},
      {"nested ignorable groups",
       "{\\rtf1{\\*\\generator Riched20 10.0;}{\\info{\\title x{\\*\\company y}}}"
       "{\\*\\unknown{\\nested {\\deeper text}}}A{\\*\\x B}C{\\stylesheet{\\s0 Normal;}}\\par}",
       "AC\n"},
      {"picture with binary data", "{\\rtf1 A{\\pict\\wmetafile8\\bin4 }}}{}B}", "AB"},
      {"escaped braces and backslash", "{\\rtf1 \\{a\\}\\\\b}", "{a}\\b"},
      {"symbols", "{\\rtf1 a\\~b\\-c\\_d\\emdash\\ldblquote\\rdblquote}",
       "a\u00A0bc\u2011d\u2014\u201C\u201D"},
      {"backslash before a line end", "{\\rtf1 a\\\nb}", "a\nb"},
      {"text after the document", "{\\rtf1 a}b}", "a"},
  };
  for (const Case& c : cases) {
    const std::optional<std::string> text = RtfModelText(c.bytes);
    ASSERT_TRUE(text.has_value()) << c.name;
    EXPECT_EQ(*text, c.text) << c.name;
    const DecodedText d = DecodeModelFile(c.bytes);
    EXPECT_EQ(d.Text, c.text) << c.name;
    EXPECT_EQ(d.Encoding, TextEncoding{}) << c.name;
  }
}

TEST(ModelFile, OtherFilesAreLeftToTheTextDecoding) {
  const std::string cases[] = {
      "",
      "       GENERATE 10\r\n       TERMINATE 1\r\n",
      "* saved once as {\\rtf1 text}\r\n       END\r\n",  // a comment is no header
      "\t\f{\\rtf1 a}",                                   // tabs and form feeds are text
      "  {\\rtf1 a}",
      kHeader + "{\\rtfx a}",                                 // another control word
      std::string(kRtfSearchBytes + 1, '\0') + "{\\rtf1 a}",  // too far in
      "* \xE8\xE6\x9A\x9E\xF0\r\n",                           // Windows-1250
  };
  for (const std::string& bytes : cases) {
    EXPECT_FALSE(RtfModelText(bytes).has_value()) << bytes;
    const DecodedText d = DecodeModelFile(bytes, kLegacyCodePage, true);
    const DecodedText plain = DecodeText(bytes, kLegacyCodePage, true);
    EXPECT_EQ(d.Text, plain.Text);
    EXPECT_EQ(d.Encoding, plain.Encoding);
  }
  EXPECT_EQ(FindRtfBody(std::string(kRtfSearchBytes, '\0') + "{\\rtf1 a}"), kRtfSearchBytes);
}

TEST(ModelFile, MalformedRtfEndsOrShortensTheText) {
  const Case cases[] = {
      {"cut after a backslash", "{\\rtf1 a\\", "a"},
      {"cut escape", "{\\rtf1 a\\'e", "a"},
      {"escape without digits", "{\\rtf1 a\\'zz b}", "azz b"},
      {"escape with one digit", "{\\rtf1 a\\'ez}", "az"},
      {"unclosed groups", "{\\rtf1 a{b{c", "abc"},
      {"huge numbers", "{\\rtf1 \\u99999999999999999999? x\\uc99999999999999999 \\fs-999999999}",
       "\uFFFD x"},
      {"huge \\bin", "{\\rtf1 a\\bin99999999999 b}", "a"},
      {"lone surrogate", "{\\rtf1 \\u-10179?a}", "\uFFFDa"},
      {"unknown code page", "{\\rtf1\\ansicpg99999 \\'e8\\ansicpg4321 \\'e8}", "è\u00E8"},
      {"over-long control word", "{\\rtf1 \\" + std::string(100, 'x') + " a}", "a"},
      {"deep groups", "{\\rtf1 " + std::string(5000, '{') + "x" + std::string(5000, '}') + "y}",
       "xy"},
  };
  for (const Case& c : cases) EXPECT_EQ(RtfToPlainText(c.bytes), c.text) << c.name;
  // Groups opened past every limit, then text and more closings than openings.
  const std::string deep = "{\\rtf1 " + std::string(1 << 20, '{') + "z" + std::string(3, '}');
  EXPECT_EQ(RtfToPlainText(deep), "z");
}

}  // namespace
}  // namespace orvela
