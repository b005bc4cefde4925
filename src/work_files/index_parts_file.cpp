/*
 * Writes and reads index_parts.txt, one record per index_part: the two word-id indexes as decimal
 * text, then the two words as the index shows them.
 */
#include "work_files/index_parts_file.h"

#include <array>

#include "ground/bytes.h"
#include "ground/record_file.h"

namespace docbase {

void write_index_parts_file(const std::vector<index_part>& parts) {
  record_writer file;
  file.open_for_output(index_parts_file_name);
  for (const index_part& part : parts) {
    std::string first, last;
    append_decimal(first, part.first);
    append_decimal(last, part.last);
    file.write_record({first, last, part.first_word, part.last_word});
  }
  file.close();
}

std::vector<index_part> read_index_parts_file() {
  std::vector<index_part> parts;
  record_reader file;
  file.open_for_reading(index_parts_file_name);
  std::array<std::string_view, 4> fields;
  while (!file.at_end_of_file()) {
    file.read_record(fields);
    // leading_number reads back the decimal text written by append_decimal, and its result is cast
    // to a 64-bit unsigned value.
    parts.push_back({static_cast<std::uint64_t>(leading_number(fields[0])),
                     static_cast<std::uint64_t>(leading_number(fields[1])), std::string(fields[2]),
                     std::string(fields[3])});
  }
  return parts;
}

}  // namespace docbase
