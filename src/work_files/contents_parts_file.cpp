/*
 * Writes and reads contents_parts.txt, one four-field record per contents_part, the fields written
 * in the order the reader puts them back into the struct.
 */
#include "work_files/contents_parts_file.h"

#include <array>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

void write_contents_parts_file(const std::vector<contents_part>& parts) {
  record_writer file;
  file.open_for_output(contents_parts_file_name);
  for (const contents_part& part : parts)
    file.write_record({part.first_page, part.last_page, part.first_label, part.last_label});
  file.close();
}

std::vector<contents_part> read_contents_parts_file() {
  std::vector<contents_part> parts;
  record_reader file;
  file.open_for_reading(contents_parts_file_name);
  std::array<std::string_view, 4> fields;
  while (!file.at_end_of_file()) {
    // The four fields are copied into owned strings for each part before the next record is read.
    file.read_record(fields);
    parts.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2]), std::string(fields[3])});
  }
  return parts;
}

}  // namespace docbase
