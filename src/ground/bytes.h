#pragma once
// Byte strings, as every value of the program is: UTF-8 passes through
// untouched, positions are 1-based, a blank is byte 32, and case folding
// touches only A-Z and a-z. Also the ways numbers are written as text.

#include <cstdint>
#include <string>
#include <string_view>

namespace docbase {

inline char lower_ascii(char c) { return (c >= 'A' && c <= 'Z') ? static_cast<char>(c + 32) : c; }

inline std::string lower_ascii(std::string_view text) {
  std::string result(text);
  for (char& c : result) c = lower_ascii(c);
  return result;
}

std::string upper_ascii(std::string_view text);

inline bool contains(std::string_view text, std::string_view part) { return text.find(part) != std::string_view::npos; }

// 1-based position of the first occurrence of part in text, 0 when absent.
inline std::size_t position_of(std::string_view text, std::string_view part) {
  std::size_t at = text.find(part);
  return at == std::string_view::npos ? 0 : at + 1;
}

// Blanks are byte 32 only.
inline std::string_view trim_blanks(std::string_view text) {
  std::size_t first = text.find_first_not_of(' ');
  if (first == std::string_view::npos) return {};
  std::size_t last = text.find_last_not_of(' ');
  return text.substr(first, last - first + 1);
}

inline std::string_view trim_trailing_blanks(std::string_view text) {
  std::size_t last = text.find_last_not_of(' ');
  return last == std::string_view::npos ? std::string_view{} : text.substr(0, last + 1);
}

// Byte order: bytes compared as unsigned values, a proper prefix first. This is
// the order of std::string_view comparison, named here so that callers say
// which order they mean.
inline bool byte_less(std::string_view a, std::string_view b) { return a < b; }

// The order of names in listings and of the interpreter's line sort: ASCII
// letters folded to lower case, bytes compared as unsigned values, a proper
// prefix first; texts that are equal so are ordered by their raw bytes.
bool folded_less(std::string_view a, std::string_view b);

bool equal_ignoring_case(std::string_view a, std::string_view b);

// Whether a file name is a text's: it ends in ".txt" in any letter case (a
// name that is just ".txt" is a text too).
bool has_text_extension(std::string_view name);

// The text as it may stand in an HTML page, inside an attribute's quotes
// included: "&", "\"", "<" and ">" as entities, every other byte as it is.
std::string escape_html(std::string_view text);

// The number at the start of text after leading blanks (an optional sign, then
// digits); 0 when there is none. Saturates instead of overflowing.
long long leading_number(std::string_view text);

// An integer as the console and the line files write it: a blank before a
// zero or positive number, a minus sign before a negative one.
void append_number(std::string& text, long long value);

// The blanks that follow a number written in a print zone, on a line already
// length bytes long: up to the next multiple of 14 columns, at least one.
std::size_t blanks_to_next_zone(std::uint64_t length);

// The decimal digits of value.
void append_decimal(std::string& text, std::uint64_t value);

// The decimal digits of value, right-aligned in width with blanks (more
// digits are written whole).
void append_aligned(std::string& text, std::uint64_t value, std::size_t width);

// The decimal digits of value, padded on the left with zeros to width.
void append_zero_padded(std::string& text, std::uint64_t value, std::size_t width);

}  // namespace docbase
