#include "ground/coded_file.h"

#include <stdexcept>

namespace docbase {

namespace {

char* put_code(char* at, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) *at++ = static_cast<char>(0x80 | ((value >> (7 * i)) & 0x7F));
  return at;
}

}  // namespace

void append_code(std::string& out, std::uint64_t value, int width) {
  char code[16];
  out.append(code, static_cast<std::size_t>(put_code(code, value, width) - code));
}

std::uint64_t read_code(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 7) | (static_cast<unsigned char>(at[i]) & 0x7F);
  return value;
}

void coded_writer::add(std::initializer_list<std::uint64_t> numbers) {
  if (numbers.size() > max_numbers) throw std::logic_error("a coded line holds at most eight numbers");
  char line[max_numbers * number_code_width];
  char* at = line;
  for (std::uint64_t number : numbers) at = put_code(at, number, number_code_width);
  file_.write_line(std::string_view(line, static_cast<std::size_t>(at - line)));
}

}  // namespace docbase
