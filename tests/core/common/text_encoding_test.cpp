// Model file bytes to UTF-8 text and back: UTF-8 (with or without BOM) and Windows-1250.
#include "common/text_encoding.h"

#include <gtest/gtest.h>

namespace orvela {
namespace {

// Every Serbian Latin letter outside ASCII, small and capital, in Windows-1250 and in UTF-8.
const std::string kLettersCp1250 = "\xE8\xE6\x9A\x9E\xF0 \xC8\xC6\x8A\x8E\xD0";
const std::string kLettersUtf8 = "čćšžđ ČĆŠŽĐ";

TextEncoding Cp1250() {
  return TextEncoding{kLegacyCodePage, false};
}

struct RoundTrip {
  const char* name;
  std::string bytes;
  std::string text;  // what DecodeText gives
  TextEncoding encoding;
};

TEST(TextEncoding, EachKindOfFileReadsRightAndWritesBackByteForByte) {
  const RoundTrip cases[] = {
      {"ascii", "* model\r\n GENERATE 10\r\n", "* model\r\n GENERATE 10\r\n", TextEncoding{}},
      {"utf8", "* " + kLettersUtf8 + "\r\n", "* " + kLettersUtf8 + "\r\n", TextEncoding{}},
      {"utf8 bom", "\xEF\xBB\xBF* " + kLettersUtf8 + "\r\n", "* " + kLettersUtf8 + "\r\n",
       TextEncoding{kUtf8Name, true}},
      {"bom only", "\xEF\xBB\xBF", "", TextEncoding{kUtf8Name, true}},
      {"empty", "", "", TextEncoding{}},
      {"cp1250", "* " + kLettersCp1250 + "\r\n", "* " + kLettersUtf8 + "\r\n", Cp1250()},
      // The euro sign and quotes of the code page's upper half.
      {"cp1250 signs", "\x80 \x84\x93\x94", "€ „“”", Cp1250()},
      // Bytes Windows-1250 leaves undefined come back as the same bytes.
      {"cp1250 undefined", "\xE8\x81\x83\x88\x90\x98", "č\u0081\u0083\u0088\u0090\u0098", Cp1250()},
  };
  for (const RoundTrip& c : cases) {
    const DecodedText d = DecodeText(c.bytes);
    EXPECT_EQ(d.Text, c.text) << c.name;
    EXPECT_EQ(d.Encoding, c.encoding) << c.name;
    const EncodedText e = EncodeText(d.Text, d.Encoding);
    EXPECT_EQ(e.Bytes, c.bytes) << c.name;
    EXPECT_EQ(e.Encoding, c.encoding) << c.name;
    EXPECT_EQ(e.Unrepresentable, "") << c.name;
  }
}

TEST(TextEncoding, ACharacterTheCodePageCannotHoldWritesUtf8Instead) {
  const std::string text = "* č ж ß\r\n";  // Cyrillic zhe is not in Windows-1250
  const EncodedText e = EncodeText(text, Cp1250());
  EXPECT_EQ(e.Bytes, text);
  EXPECT_EQ(e.Encoding, TextEncoding{});
  EXPECT_EQ(e.Unrepresentable, "ж");
  // A control character that a defined byte does not stand for is not in the code page either.
  EXPECT_EQ(EncodeText("\u0085", Cp1250()).Unrepresentable, "\u0085");
}

TEST(TextEncoding, TextCutAtAReadingLimitStaysUtf8) {
  const std::string bytes = "* ab\xC4";  // "č" cut after its first byte
  EXPECT_EQ(DecodeText(bytes, kLegacyCodePage, true).Text, "* ab");
  EXPECT_TRUE(DecodeText(bytes, kLegacyCodePage, true).Encoding.IsUtf8());
  // Not cut, the same bytes are a Windows-1250 text ("Ä").
  EXPECT_EQ(DecodeText(bytes).Text, "* abÄ");
  // A cut never hides a byte that UTF-8 does not allow.
  EXPECT_EQ(DecodeText("\xE8 x\xC4", kLegacyCodePage, true).Encoding, Cp1250());
}

TEST(TextEncoding, Utf8Validity) {
  const std::pair<std::string, bool> cases[] = {
      {"plain", true},         {"\xC4\x8D", true},      {"\xF0\x9F\x98\x80", true},
      {"\xC0\x80", false},     {"\xED\xA0\x80", false}, {"\xF4\x90\x80\x80", false},
      {"\xE0\x80\x80", false}, {"\xC4", false},         {"\x8D", false},
  };
  for (const auto& [bytes, valid] : cases) EXPECT_EQ(IsValidUtf8(bytes), valid) << bytes;
}

}  // namespace
}  // namespace orvela
