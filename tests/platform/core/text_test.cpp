/*
 * Checks the core text helpers: conversion between the single-byte code page and UTF-8, case
 * mapping with accents, case-only comparison, trimming, replacement, line splitting and counting
 * by characters. Each test runs a table of rows through one helper and names the row with
 * SCOPED_TRACE, so one failing row does not hide the others. The round-trip test ties the two
 * conversion directions together: decoding every byte value and encoding the result again must
 * give back the same bytes.
 */
#include "platform/core/text.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace korva {
namespace {

TEST(Cp1252Test, DecodesToUtf8) {
  // The string is built with an explicit length of three so the embedded NUL is kept; a plain
  // literal would stop at the zero byte, and the row shows that decoding does not cut the text
  // there.
  const std::string nul("a\0b", 3);
  const struct {
    std::string bytes;
    std::string utf8;
  } cases[] = {
      {"abc", "abc"},
      {"\xE7\xE3", "çã"},
      {"\x80", "€"},
      {"A\xC7\xC3O", "AÇÃO"},
      {"\x93x\x94 \x96 \x85", "“x” – …"},
      {"\x9F", "Ÿ"},
      {"\xA0", "\u00A0"},
      {"\x81\x8D\x8F\x90\x9D", "\u0081\u008D\u008F\u0090\u009D"},  // undefined bytes survive
      {"", ""},
      {nul, nul},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(cp1252ToUtf8(c.bytes), c.utf8);
  }
}

// Anything the code page cannot hold becomes one question mark per character, not per byte: a
// four-byte emoji gives one "?", and so does a lone lead byte or an invalid byte in the middle of
// the text.
TEST(Cp1252Test, EncodesFromUtf8WithQuestionMarks) {
  const struct {
    const char* utf8;
    const char* bytes;
  } cases[] = {
      {"abc", "abc"}, {"çã", "\xE7\xE3"}, {"€ 10,00", "\x80 10,00"},
      {"Ā", "?"},     {"日本", "??"},     {"a😀b", "a?b"},
      {"\xC3", "?"},  {"x\xFFy", "x?y"},  {"São Paulo", "S\xE3o Paulo"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.utf8);
    EXPECT_EQ(utf8ToCp1252(c.utf8), c.bytes);
  }
}

TEST(Cp1252Test, EveryByteRoundTrips) {
  std::string all;
  // All 256 byte values in order, including zero and the bytes the code page leaves undefined.
  for (int b = 0; b < 256; ++b) all += static_cast<char>(b);
  const std::string utf8 = cp1252ToUtf8(all);
  // Each byte decodes to exactly one character, so the text counts 256 characters even though many
  // of them take two or three bytes.
  EXPECT_EQ(utf8Length(utf8), 256u);
  EXPECT_EQ(utf8ToCp1252(utf8), all);
}

TEST(CaseTest, UpperAndLowerWithAccents) {
  const struct {
    const char* lower;
    const char* upper;
  } cases[] = {
      {"ação", "AÇÃO"},
      {"são paulo", "SÃO PAULO"},
      {"áéíóú âêô àü õñ", "ÁÉÍÓÚ ÂÊÔ ÀÜ ÕÑ"},
      {"código 123-x", "CÓDIGO 123-X"},
      {"", ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.lower);
    EXPECT_EQ(upperCase(c.lower), c.upper);
    EXPECT_EQ(lowerCase(c.upper), c.lower);
  }
  EXPECT_EQ(upperCase("Parâmetros Módulo de Vendas"), "PARÂMETROS MÓDULO DE VENDAS");
  EXPECT_EQ(lowerCase("Parâmetros Módulo de Vendas"), "parâmetros módulo de vendas");
  // Upper-casing can lengthen a text: the sharp s becomes two letters, so the result is not always
  // the size of the input.
  EXPECT_EQ(upperCase("straße"), "STRASSE");
}

TEST(CaseTest, SameTextIgnoresCaseOnly) {
  const struct {
    const char* a;
    const char* b;
    bool same;
  } cases[] = {
      {"AÇÃO", "ação", true}, {"abc", "ABC", true},
      {"", "", true},         {"ação", "acao", false},
      {"a", "b", false},      {"ab", "abc", false},
      {"Ção", "çÃO", true},   {"São Paulo", "SÃO PAULO", true},
      {"x ", "x", false},
  };
  // Only case is folded: accents still count ("ação" differs from "acao"), and nothing is trimmed
  // ("x " differs from "x").
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.a << " / " << c.b);
    EXPECT_EQ(sameText(c.a, c.b), c.same);
  }
}

TEST(TextTest, TrimRemovesBlanksAndControls) {
  const struct {
    const char* text;
    const char* both;
    const char* left;
    const char* right;
  } cases[] = {
      {"  a b  ", "a b", "a b  ", "  a b"},
      {"\t\r\n x \x01", "x", "x \x01", "\t\r\n x"},
      {"", "", "", ""},
      {" \t ", "", "", ""},
      {" ção ", "ção", "ção ", " ção"},  // bytes of accented letters are not blanks
      {"x", "x", "x", "x"},
  };
  // Blanks and control bytes such as 0x01 go only at the ends; the space inside "a b" stays.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(trim(c.text), c.both);
    EXPECT_EQ(trimLeft(c.text), c.left);
    EXPECT_EQ(trimRight(c.text), c.right);
  }
}

TEST(TextTest, ReplaceAll) {
  const struct {
    const char* text;
    const char* find;
    const char* replacement;
    const char* expected;
  } cases[] = {
      {"aaa", "aa", "b", "ba"},  // non-overlapping, left to right
      {"abc", "", "x", "abc"},
      {"a.b.c", ".", "::", "a::b::c"},
      {"xyz", "q", "r", "xyz"},
      {"abab", "ab", "abab", "abababab"},  // the replacement is not searched again
      {"<EMPRESA> e <EMPRESA>", "<EMPRESA>", "1", "1 e 1"},
      {"", "a", "b", ""},
      {"ação", "ç", "c", "acão"},
  };
  // An empty search text returns the input unchanged instead of matching at every position.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(replaceAll(c.text, c.find, c.replacement), c.expected);
  }
}

TEST(TextTest, SplitLines) {
  using Lines = std::vector<std::string>;
  const struct {
    const char* text;
    Lines lines;
  } cases[] = {
      {"a\r\nb\nc\rd", {"a", "b", "c", "d"}},
      {"a\n", {"a"}},
      {"", {}},
      {"\n", {""}},
      {"a\n\nb", {"a", "", "b"}},
      {"a\r\n\r\nb", {"a", "", "b"}},
      {"a\n\rb", {"a", "", "b"}},  // LF then CR are two breaks
      {"uma linha", {"uma linha"}},
  };
  // CR, LF and CRLF each end a line, and a final break adds no empty line; so an empty text gives
  // no lines while a lone break gives one empty line.
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    EXPECT_EQ(splitLines(c.text), c.lines);
  }
}

TEST(TextTest, CountsCharactersNotBytes) {
  const struct {
    const char* text;
    std::size_t length;
    std::size_t count;
    const char* left;
  } cases[] = {
      {"ação", 4, 2, "aç"}, {"ação", 4, 4, "ação"}, {"ação", 4, 10, "ação"}, {"ação", 4, 0, ""},
      {"", 0, 3, ""},       {"€uro", 4, 1, "€"},    {"😀a", 2, 1, "😀"},       {"abc", 3, 2, "ab"},
  };
  // The count is in characters: asking for 2 of "ação" returns "aç", which is three bytes, and a
  // count past the end returns the whole text.
  for (const auto& c : cases) {
    SCOPED_TRACE(::testing::Message() << c.text << " " << c.count);
    EXPECT_EQ(utf8Length(c.text), c.length);
    EXPECT_EQ(utf8Left(c.text, c.count), c.left);
  }
}

}  // namespace
}  // namespace korva
