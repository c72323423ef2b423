/*
 * Converts between code page 1252 and UTF-8 through ICU, maps case with Portuguese rules, builds
 * accent-free search keys, compares text case-insensitively, and also trims, replaces, splits
 * lines and counts or cuts UTF-8 by code point. Every function that calls ICU first checks with
 * isAscii and, for pure ASCII input, takes a byte-level shortcut, so ICU only sees text with bytes
 * at or above 0x80. The code page converter is opened lazily, once per thread, and is reset before
 * each use because it keeps conversion state between calls. The trimming, splitting and UTF-8
 * helpers work on raw bytes and never touch ICU.
 */
#include "platform/core/text.h"

#include <unicode/locid.h>
#include <unicode/normalizer2.h>
#include <unicode/uchar.h>
#include <unicode/ucnv.h>
#include <unicode/unistr.h>

#include <memory>

#include "platform/core/errors.h"

namespace korva {
namespace {

// Deleter that lets a unique_ptr release the converter with ucnv_close when the owning thread
// ends.
struct ConverterCloser {
  void operator()(UConverter* c) const { ucnv_close(c); }
};
using ConverterPtr = std::unique_ptr<UConverter, ConverterCloser>;

// Opening a converter loads its table: keep one per thread (a converter is not thread-safe).
UConverter* cp1252Converter() {
  // The lambda runs once per thread, on that thread's first call. If it throws, the thread_local
  // counts as not yet initialized, so the next call tries to open the converter again.
  thread_local ConverterPtr converter = [] {
    UErrorCode status = U_ZERO_ERROR;
    ConverterPtr c(ucnv_open("windows-1252", &status));
    if (U_FAILURE(status)) {
      throw Error(std::string("Conversor da página de código 1252 indisponível: ") +
                  u_errorName(status));
    }
    // Clears any warning left by ucnv_open. '?' then becomes the substitute for each character the
    // code page cannot hold when converting from Unicode.
    status = U_ZERO_ERROR;
    ucnv_setSubstChars(c.get(), "?", 1, &status);
    return c;
  }();
  return converter.get();
}

// A byte with the high bit set means the text is not ASCII. Empty text counts as ASCII, so empty
// input always takes the shortcut paths.
bool isAscii(std::string_view s) {
  for (const char c : s) {
    if (static_cast<unsigned char>(c) >= 0x80) return false;
  }
  return true;
}

// Built on first use and shared by upperCase and lowerCase for the rest of the process.
const icu::Locale& portuguese() {
  static const icu::Locale locale("pt", "BR");
  return locale;
}

std::string toUtf8(const icu::UnicodeString& s) {
  std::string out;
  s.toUTF8String(out);
  return out;
}

// UTF-8 continuation bytes have the form 10xxxxxx. For example, 0xA7 & 0xC0 gives 0x80, but a lead
// byte such as 0xC3 gives 0xC0.
bool isUtf8Continuation(char c) {
  return (static_cast<unsigned char>(c) & 0xC0) == 0x80;
}

}  // namespace

std::string cp1252ToUtf8(std::string_view bytes) {
  // ASCII bytes mean the same in both encodings, so they are copied unchanged.
  if (isAscii(bytes)) return std::string(bytes);
  UConverter* conv = cp1252Converter();
  // Clears decoding state left by an earlier call that used this thread's converter.
  ucnv_resetToUnicode(conv);
  UErrorCode status = U_ZERO_ERROR;
  icu::UnicodeString text(bytes.data(), static_cast<int32_t>(bytes.size()), conv, status);
  if (U_FAILURE(status)) {
    throw Error(std::string("Falha na conversão da página de código 1252: ") + u_errorName(status));
  }
  return toUtf8(text);
}

std::string utf8ToCp1252(std::string_view text) {
  if (isAscii(text)) return std::string(text);
  // Malformed sequences become U+FFFD here, which the code page turns into '?'.
  const icu::UnicodeString unicode = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  UConverter* conv = cp1252Converter();
  ucnv_resetFromUnicode(conv);
  // One output byte per UTF-16 unit is always enough for a single-byte code page. For example,
  // "ação" is 4 units and gives 4 bytes, and a surrogate pair is 2 units that give one '?'.
  std::string out(static_cast<std::size_t>(unicode.length()), '\0');
  UErrorCode status = U_ZERO_ERROR;
  const int32_t n = ucnv_fromUChars(conv, out.data(), static_cast<int32_t>(out.size()),
                                    unicode.getBuffer(), unicode.length(), &status);
  // When the buffer is filled exactly, no terminator fits and ICU reports this warning; n still
  // holds the full length.
  if (status == U_STRING_NOT_TERMINATED_WARNING) status = U_ZERO_ERROR;
  if (U_FAILURE(status)) {
    throw Error(std::string("Falha na conversão para a página de código 1252: ") +
                u_errorName(status));
  }
  // Shrinks to the bytes actually written. An emoji takes two units but leaves only one byte, for
  // example.
  out.resize(static_cast<std::size_t>(n));
  return out;
}

std::string upperCase(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      // Subtracting 32 maps 'a' (0x61) to 'A' (0x41); only the 26 ASCII letters change.
      if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
    }
    return out;
  }
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  // toUpper changes s in place and returns it; toLower below works the same way.
  return toUtf8(s.toUpper(portuguese()));
}

std::string lowerCase(std::string_view text) {
  if (isAscii(text)) {
    std::string out(text);
    for (char& c : out) {
      if (c >= 'A' && c <= 'Z') c = static_cast<char>(c + 32);
    }
    return out;
  }
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  return toUtf8(s.toLower(portuguese()));
}

std::string searchKey(std::string_view text) {
  // ASCII carries no accents, so lowercase alone is the key.
  if (isAscii(text)) return lowerCase(text);
  UErrorCode status = U_ZERO_ERROR;
  const icu::Normalizer2* nfd = icu::Normalizer2::getNFDInstance(status);
  icu::UnicodeString s = icu::UnicodeString::fromUTF8(
      icu::StringPiece(text.data(), static_cast<int32_t>(text.size())));
  s.foldCase();
  // If the NFD instance is unavailable, the folded text is returned with its accents still in it.
  if (U_FAILURE(status)) return toUtf8(s);
  const icu::UnicodeString decomposed = nfd->normalize(s, status);
  if (U_FAILURE(status)) return toUtf8(s);
  icu::UnicodeString out;
  // Walks the text by code point: char32At joins a surrogate pair and U16_LENGTH advances by 1 or
  // 2 units. Non-spacing marks are dropped, so the "ã" of "Padrão" decomposes to "a" plus U+0303
  // and the key becomes "padrao".
  for (int32_t i = 0; i < decomposed.length();) {
    const UChar32 c = decomposed.char32At(i);
    if (u_charType(c) != U_NON_SPACING_MARK) out.append(c);
    i += U16_LENGTH(c);
  }
  return toUtf8(out);
}

bool sameText(std::string_view a, std::string_view b) {
  if (isAscii(a) && isAscii(b)) {
    // ASCII texts of different byte lengths can never be equal ignoring case.
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
      char x = a[i], y = b[i];
      // Both bytes are uppercased before comparing, so 'q' and 'Q' match while other bytes must be
      // identical.
      if (x >= 'a' && x <= 'z') x = static_cast<char>(x - 32);
      if (y >= 'a' && y <= 'z') y = static_cast<char>(y - 32);
      if (x != y) return false;
    }
    return true;
  }
  const icu::UnicodeString ua =
      icu::UnicodeString::fromUTF8(icu::StringPiece(a.data(), static_cast<int32_t>(a.size())));
  const icu::UnicodeString ub =
      icu::UnicodeString::fromUTF8(icu::StringPiece(b.data(), static_cast<int32_t>(b.size())));
  // Full case folding can match texts of different byte lengths, which is why the length shortcut
  // above applies only to ASCII.
  return ua.caseCompare(ub, U_FOLD_CASE_DEFAULT) == 0;
}

std::string trimLeft(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  return std::string(text.substr(i));
}

std::string trimRight(std::string_view text) {
  std::size_t n = text.size();
  while (n > 0 && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return std::string(text.substr(0, n));
}

std::string trim(std::string_view text) {
  std::size_t i = 0, n = text.size();
  while (i < n && static_cast<unsigned char>(text[i]) <= ' ') ++i;
  while (n > i && static_cast<unsigned char>(text[n - 1]) <= ' ') --n;
  return std::string(text.substr(i, n - i));
}

std::string replaceAll(std::string_view text, std::string_view find, std::string_view replacement) {
  // An empty pattern would match at every position without advancing.
  if (find.empty()) return std::string(text);
  std::string out;
  out.reserve(text.size());
  std::size_t start = 0;
  // The search resumes after the end of the previous hit, so hits never overlap. For example,
  // "aaa" with "aa" replaced by "b" gives "ba".
  for (std::size_t hit = text.find(find); hit != std::string_view::npos;
       hit = text.find(find, start)) {
    out.append(text.substr(start, hit - start));
    out.append(replacement);
    start = hit + find.size();
  }
  out.append(text.substr(start));
  return out;
}

std::vector<std::string> splitLines(std::string_view text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t i = 0; i < text.size(); ++i) {
    if (text[i] != '\r' && text[i] != '\n') continue;
    lines.emplace_back(text.substr(start, i - start));
    // A CR followed by LF is one break; the LF is skipped, so no empty line appears between them.
    if (text[i] == '\r' && i + 1 < text.size() && text[i + 1] == '\n') ++i;
    start = i + 1;
  }
  // A trailing break leaves start equal to the size, so "a\n" gives {"a"} while "a\n\nb" gives
  // {"a", "", "b"}. Empty text gives no lines.
  if (start < text.size()) lines.emplace_back(text.substr(start));
  return lines;
}

std::size_t utf8Length(std::string_view text) {
  std::size_t n = 0;
  // Counts only lead bytes: "ção" is 5 bytes and 3 characters.
  for (const char c : text) n += isUtf8Continuation(c) ? 0 : 1;
  return n;
}

std::string utf8Left(std::string_view text, std::size_t count) {
  std::size_t i = 0;
  for (std::size_t chars = 0; i < text.size(); ++i) {
    // Stops at the lead byte of character number count + 1. For "ção" with count 1, the check
    // fails at i=0 (chars becomes 1) and succeeds at i=2, which keeps the 2 bytes of "ç". A count
    // at or beyond the length keeps the whole text.
    if (!isUtf8Continuation(text[i]) && chars++ == count) break;
  }
  return std::string(text.substr(0, i));
}

}  // namespace korva
