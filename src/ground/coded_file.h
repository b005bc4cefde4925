#pragma once
// Coded files: the program's compact work files of numbers. A line holds a
// fixed count of numbers, each in five bytes of code (append_code), and ends
// with CR LF; the one writer is coded_writer, the one reader coded_reader.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

// A number in width bytes 0x80-0xFF, seven bits each: never a line end or a
// quote, and in byte order as in numeric order (as long as it fits).
// (Inline: they are called for every number of every work file.)
inline char* put_code(char* at, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) *at++ = static_cast<char>(0x80 | ((value >> (7 * i)) & 0x7F));
  return at;
}

inline void append_code(std::string& out, std::uint64_t value, int width) {
  char code[16];
  out.append(code, static_cast<std::size_t>(put_code(code, value, width) - code));
}

inline std::uint64_t read_code(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 7) | (static_cast<unsigned char>(at[i]) & 0x7F);
  return value;
}

inline constexpr int number_code_width = 5;

class coded_writer {
 public:
  void open(std::string_view name) { file_.open_for_output(name); }
  // A line of at most max_numbers numbers.
  void add(std::initializer_list<std::uint64_t> numbers);
  static constexpr std::size_t max_numbers = 8;
  void close() { file_.close(); }

 private:
  record_writer file_{std::size_t{1} << 16};
};

// Reads the lines of count numbers in order; a line of another length is
// passed over. A file that cannot be opened has no lines.
template <std::size_t count>
class coded_reader {
 public:
  void open(std::string_view name) { file_.open_for_reading(name); }
  void close() { file_.close(); }
  // The next line's numbers; false at the end of the file.
  bool next(std::array<std::uint64_t, count>& numbers) {
    while (!file_.at_end_of_file()) {
      std::string_view line = file_.read_line();
      if (line.size() != count * number_code_width) continue;
      for (std::size_t i = 0; i < count; ++i)
        numbers[i] = read_code(line.data() + i * number_code_width, number_code_width);
      return true;
    }
    return false;
  }

 private:
  record_reader file_;
};

}  // namespace docbase
