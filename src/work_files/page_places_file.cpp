/*
 * Turns each four-number coded line back into a page_places, in field order.
 */
#include "work_files/page_places_file.h"

namespace docbase {

bool page_places_file_reader::next(page_places& page) {
  std::array<std::uint64_t, 4> line;
  if (!file_.next(line)) return false;
  page = {line[0], line[1], line[2], line[3]};
  return true;
}

}  // namespace docbase
