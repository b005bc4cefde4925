/*
 * Walks the page listing, passing over lines that name no page.
 */
#include "work_files/listing_files.h"

#include "ground/bytes.h"

namespace docbase {

bool page_listing_reader::next(std::string& page) {
  while (!file_.at_end_of_file()) {
    page = lower_ascii(file_.read_line());
    // A line holding ".htm" anywhere, not only at its end, counts as a page.
    if (contains(page, ".htm")) return true;
  }
  return false;
}

}  // namespace docbase
