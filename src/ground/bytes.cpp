/*
 * Implements the byte-string helpers declared in bytes.h: ASCII-only case changes and comparisons,
 * HTML escaping, the text-name test, print-zone spacing, and reading and writing decimal numbers.
 * Case folding for folded_less goes through one 256-byte table built at compile time, and every
 * number writer formats its digits with std::to_chars; the padded forms share a private helper.
 */
#include "ground/bytes.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <limits>

namespace docbase {

std::string upper_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result)
    if (c >= 'a' && c <= 'z') c = static_cast<char>(c - 32);
  return result;
}

namespace {

struct fold_table {
  unsigned char byte[256];
  constexpr fold_table() : byte() {
    for (int i = 0; i < 256; ++i) byte[i] = static_cast<unsigned char>(i >= 'A' && i <= 'Z' ? i + 32 : i);
  }
};
// Maps every byte to itself except A-Z, which map to a-z, so folding a byte is a single lookup.
constexpr fold_table folded;

}  // namespace

// Runs of equal bytes are passed over eight at a time; only where the bytes
// differ are they folded. The first raw difference decides a tie.
bool folded_less(std::string_view a, std::string_view b) {
  const auto* x = reinterpret_cast<const unsigned char*>(a.data());
  const auto* y = reinterpret_cast<const unsigned char*>(b.data());
  std::size_t common = std::min(a.size(), b.size());
  std::size_t i = 0;
  int tie = 0;
  while (i < common) {
    // The eight-byte compare only skips equal stretches; on a mismatch the byte loop below finds
    // the exact differing byte.
    for (std::uint64_t u, v; i + 8 <= common; i += 8) {
      std::memcpy(&u, x + i, 8);
      std::memcpy(&v, y + i, 8);
      if (u != v) break;
    }
    while (i < common && x[i] == y[i]) ++i;
    if (i == common) break;
    unsigned char fx = folded.byte[x[i]], fy = folded.byte[y[i]];
    if (fx != fy) return fx < fy;
    // Only the first raw difference is kept, e.g. "Apple" against "apple": 'A' and 'a' fold equal,
    // tie becomes -1, the rest matches, so "Apple" comes first.
    if (tie == 0) tie = x[i] < y[i] ? -1 : 1;
    ++i;
  }
  // Length is checked before tie, so "ab" comes before "ABc" even though the raw bytes would put
  // "ABc" first.
  if (a.size() != b.size()) return a.size() < b.size();
  return tie < 0;
}

std::string escape_html(std::string_view text) {
  std::string escaped;
  escaped.reserve(text.size());
  for (char c : text) {
    switch (c) {
      case '&': escaped += "&amp;"; break;
      case '"': escaped += "&quot;"; break;
      case '<': escaped += "&lt;"; break;
      case '>': escaped += "&gt;"; break;
      default: escaped += c;
    }
  }
  return escaped;
}

bool equal_ignoring_case(std::string_view a, std::string_view b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i)
    if (lower_ascii(a[i]) != lower_ascii(b[i])) return false;
  return true;
}

bool has_text_extension(std::string_view name) {
  return name.size() >= 4 && equal_ignoring_case(name.substr(name.size() - 4), ".txt");
}

std::size_t blanks_to_next_zone(std::uint64_t length) {
  constexpr std::uint64_t zone_width = 14;
  // Always from 1 to 14 blanks: length 13 gives 1, length 14 gives 14.
  return static_cast<std::size_t>((length / zone_width + 1) * zone_width - length);
}

long long leading_number(std::string_view text) {
  std::size_t i = 0;
  while (i < text.size() && text[i] == ' ') ++i;
  bool negative = false;
  if (i < text.size() && (text[i] == '-' || text[i] == '+')) negative = text[i++] == '-';
  long long value = 0;
  // Once value reaches limit, further digits are read but not added, so value*10+9 never
  // overflows.
  constexpr long long limit = std::numeric_limits<long long>::max() / 10 - 10;
  for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
    if (value < limit) value = value * 10 + (text[i] - '0');
  return negative ? -value : value;
}

void append_number(std::string& text, long long value) {
  if (value < 0) {
    text += '-';
    // Negating value+1 avoids overflow on the lowest long long; e.g. -5 gives 4, then 5 as
    // unsigned.
    append_decimal(text, static_cast<std::uint64_t>(-(value + 1)) + 1);
  } else {
    text += ' ';
    append_decimal(text, static_cast<std::uint64_t>(value));
  }
}

void append_decimal(std::string& text, std::uint64_t value) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  text.append(digits, end);
}

namespace {

void append_padded(std::string& text, std::uint64_t value, std::size_t width, char pad) {
  char digits[24];
  char* end = std::to_chars(digits, digits + sizeof digits, value).ptr;
  std::size_t size = static_cast<std::size_t>(end - digits);
  // Width 5 and value 42 give three pads, then "42".
  if (size < width) text.append(width - size, pad);
  text.append(digits, end);
}

}  // namespace

void append_aligned(std::string& text, std::uint64_t value, std::size_t width) {
  append_padded(text, value, width, ' ');
}

void append_zero_padded(std::string& text, std::uint64_t value, std::size_t width) {
  append_padded(text, value, width, '0');
}

}  // namespace docbase
