#pragma once
// wrd_24_[g].txt, the group word file of group g (from 1): written by
// build_group_files (records/group_files.h), read by the reading pages and
// word search pages through output/group_words.h.
//
// A coded file (ground/coded_file.h) of one line per word record of the
// group's pages, in the order of wrd_01.txt (reading order), each line the
// numbers of group_word_numbers in their order.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ground/coded_file.h"

namespace docbase {

inline constexpr std::string_view group_word_file_prefix = "wrd_24_";
std::string group_word_file_name(int group);

struct group_word_numbers {
  // The record's place in wrd_01.txt (every record of which is one line).
  std::uint64_t place = 0;
  // The word's index (work_files/word_ids.h).
  std::uint64_t word = 0;
  // The occurrence number, from 1 in key order.
  std::uint64_t occurrence = 0;
  // The next page that has the word: its place among the lines of
  // group_page_all.txt plus 1; 0 for none.
  std::uint64_t next_page = 0;
  // The last occurrence number of the word on that page.
  std::uint64_t last_on_page = 0;
};

class group_word_file_writer {
 public:
  // Closes the file of the group before, if any.
  void open(int group) { file_.open(group_word_file_name(group)); }
  void add(const group_word_numbers& numbers) {
    file_.add({numbers.place, numbers.word, numbers.occurrence, numbers.next_page, numbers.last_on_page});
  }
  void close() { file_.close(); }

 private:
  coded_writer file_;
};

class group_word_file_reader {
 public:
  void open(int group) { file_.open(group_word_file_name(group)); }
  // The next line; false after the last.
  bool next(group_word_numbers& numbers) {
    std::array<std::uint64_t, 5> line;
    if (!file_.next(line)) return false;
    numbers = {line[0], line[1], line[2], line[3], line[4]};
    return true;
  }

 private:
  coded_reader<5> file_;
};

}  // namespace docbase
