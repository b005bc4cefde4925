/*
 * Writes one coded line: each number becomes five bytes of code in a stack buffer, and the whole
 * buffer goes to the record writer as one line.
 */
#include "ground/coded_file.h"

#include <stdexcept>

namespace docbase {

void coded_writer::add(std::initializer_list<std::uint64_t> numbers) {
  if (numbers.size() > max_numbers) throw std::logic_error("a coded line holds at most eight numbers");
  char line[max_numbers * number_code_width];
  char* at = line;
  for (std::uint64_t number : numbers) at = put_code(at, number, number_code_width);
  file_.write_line(std::string_view(line, static_cast<std::size_t>(at - line)));
}

}  // namespace docbase
