#pragma once
// The lists of the pages that have words, line files of one page name a line:
// - group_page_all.txt, in reading order, each page once: written by
//   build_word_tables (records/word_tables.h), read by build_group_files
//   (records/group_files.h) and output/group_words.h, where a word's next page
//   is its place in this list plus 1;
// - group_page_all_sort.txt, the contents list: the same sorted (sort_file),
//   written by build_group_files, read by the reading pages
//   (output/reading_pages.h) and the contents page (output/contents_page.h).

#include <string>
#include <string_view>
#include <vector>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view pages_with_words_file_name = "group_page_all.txt";
inline constexpr std::string_view contents_list_file_name = "group_page_all_sort.txt";

class page_list_writer {
 public:
  void open() { file_.open_for_output(pages_with_words_file_name); }
  void add(std::string_view page) { file_.write_line(page); }
  void close() { file_.close(); }

 private:
  record_writer file_;
};

// The pages of group_page_all.txt in their order.
std::vector<std::string> read_pages_with_words();

// Reads one of the lists (by its file name) line by line.
class page_list_reader {
 public:
  void open(std::string_view list_name) { file_.open_for_reading(list_name); }
  // The next page, valid until the next read; false after the last.
  bool next(std::string_view& page);

 private:
  record_reader file_;
};

}  // namespace docbase
