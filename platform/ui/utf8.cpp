/*
 * Converts between UTF-8 bytes and code points: decode checks each sequence and gives U+FFFD for
 * each bad byte, append and encode write one code point as one to four bytes, and popBack and
 * length only tell continuation bytes (10xxxxxx) from the others.
 */
#include "platform/ui/utf8.h"

namespace korva::ui::utf8 {

std::u32string decode(std::string_view text) {
  std::u32string out;
  // Each step consumes at least one byte, so there are never more code points than bytes.
  out.reserve(text.size());
  std::size_t i = 0;
  while (i < text.size()) {
    const auto b = static_cast<unsigned char>(text[i]);
    int extra = 0;
    char32_t c = 0;
    if (b < 0x80) {
      c = b;
    } else if ((b & 0xE0) == 0xC0) {
      c = b & 0x1F;
      extra = 1;
    } else if ((b & 0xF0) == 0xE0) {
      c = b & 0x0F;
      extra = 2;
    } else if ((b & 0xF8) == 0xF0) {
      c = b & 0x07;
      extra = 3;
    } else {
      // A continuation byte, or 0xF8-0xFF, in lead position.
      out += U'\uFFFD';
      ++i;
      continue;
    }
    bool ok = true;
    for (int k = 1; k <= extra; ++k) {
      if (i + k >= text.size() || (static_cast<unsigned char>(text[i + k]) & 0xC0) != 0x80) {
        ok = false;
        break;
      }
      // Each continuation byte adds six payload bits: lead 0xC5 then 0x80 gives (0x05 << 6) | 0 =
      // 0x140.
      c = (c << 6) | (static_cast<unsigned char>(text[i + k]) & 0x3F);
    }
    // An overlong form, a surrogate or a value past U+10FFFF is no character either: taken
    // through, it would be written back as bytes that are not UTF-8.
    const bool overlong =
        (extra == 1 && c < 0x80) || (extra == 2 && c < 0x800) || (extra == 3 && c < 0x10000);
    if (!ok || overlong || c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) {
      out += U'\uFFFD';
      // Only the lead byte is skipped, so a following byte that is not a continuation is still
      // decoded on its own.
      ++i;
      continue;
    }
    out += c;
    i += extra + 1;
  }
  return out;
}

void append(std::string& out, char32_t c) {
  if (c > 0x10FFFF || (c >= 0xD800 && c <= 0xDFFF)) c = U'\uFFFD';
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

std::string encode(char32_t c) {
  std::string s;
  append(s, c);
  return s;
}

void popBack(std::string& text) {
  while (!text.empty()) {
    const auto b = static_cast<unsigned char>(text.back());
    text.pop_back();
    // Stops after removing the first byte that is not a continuation; a text of only continuation
    // bytes is emptied.
    if ((b & 0xC0) != 0x80) break;
  }
}

std::size_t length(std::string_view text) {
  std::size_t n = 0;
  for (char c : text) {
    // A lone continuation byte counts 0 here but decodes to one U+FFFD, so length and decode can
    // disagree on malformed text.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++n;
  }
  return n;
}

}  // namespace korva::ui::utf8
