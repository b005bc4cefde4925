#pragma once
// word_page_places.txt, where the words of each page stand in wrd_01.txt and
// the page's group (the one place the pages are grouped): written by
// build_word_tables (records/word_tables.h), read by build_group_files
// (records/group_files.h).
//
// A coded file (ground/coded_file.h) of a line per page of
// group_page_all.txt, in its order, each line the numbers of page_places in
// their order.

#include <array>
#include <cstdint>
#include <string_view>

#include "ground/coded_file.h"

namespace docbase {

inline constexpr std::string_view page_places_file_name = "word_page_places.txt";

struct page_places {
  // The place in wrd_01.txt (counting every record from 0) of the page's
  // first word record, and the place after its last.
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  // The number of its word records.
  std::uint64_t words = 0;
  // The page's group, from 1.
  std::uint64_t group = 0;
};

class page_places_file_writer {
 public:
  void open() { file_.open(page_places_file_name); }
  void add(const page_places& page) { file_.add({page.first, page.end, page.words, page.group}); }
  void close() { file_.close(); }

 private:
  coded_writer file_;
};

class page_places_file_reader {
 public:
  void open() { file_.open(page_places_file_name); }
  // The next page's line; false after the last.
  bool next(page_places& page);

 private:
  coded_reader<4> file_;
};

}  // namespace docbase
