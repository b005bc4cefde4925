#include "ground/coded_file.h"

namespace docbase {

void append_code(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((value >> (7 * i)) & 0x7F));
}

std::uint64_t read_code(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 7) | (static_cast<unsigned char>(at[i]) & 0x7F);
  return value;
}

void coded_writer::add(std::initializer_list<std::uint64_t> numbers) {
  std::string& text = file_.text();
  for (std::uint64_t number : numbers) append_code(text, number, number_code_width);
  file_.end_line();
}

}  // namespace docbase
