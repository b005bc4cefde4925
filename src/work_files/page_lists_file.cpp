/*
 * Reads the page lists line by line; read_pages_with_words gathers all of group_page_all.txt
 * through page_list_reader.
 */
#include "work_files/page_lists_file.h"

namespace docbase {

std::vector<std::string> read_pages_with_words() {
  std::vector<std::string> pages;
  page_list_reader list;
  list.open(pages_with_words_file_name);
  // Each view is copied into a string before the next read replaces it.
  for (std::string_view page; list.next(page);) pages.emplace_back(page);
  return pages;
}

bool page_list_reader::next(std::string_view& page) {
  if (file_.at_end_of_file()) return false;
  page = file_.read_line();
  return true;
}

}  // namespace docbase
