#pragma once
// word_pages_[g].txt, the words of group g (from 1) page by page: written by
// build_word_tables (records/word_tables.h), read by
// write_key_word_index_page (output/key_word_index.h).
//
// A record file (ground/record_file.h) of one record per word and page of the
// group, in word id order, then page order, its fields those of word_page in
// their order, the numbers in decimal.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view word_pages_file_prefix = "word_pages_";
std::string word_pages_file_name(int group);
// The runs of a sort of these records by group, when there are too many
// groups for their files to be open at once.
std::string word_pages_run_name(std::size_t run);

// The texts of a record read stay valid until the next read.
struct word_page {
  std::string_view word_id;
  std::string_view page;
  // The word as its first occurrence on the page (by line and column) has it.
  std::string_view word;
  // That occurrence's number.
  std::uint64_t first_occurrence = 0;
  // The number of the word's occurrences on the page.
  std::uint64_t occurrences = 0;
};

// The record of a word and page, without its line end; writers that keep
// many groups' files at once (or sort their lines first) put it in place
// themselves, in the file named by word_pages_file_name.
void append_word_page(std::string& out, const word_page& record);

class word_pages_file_reader {
 public:
  void open(int group) { file_.open_for_reading(word_pages_file_name(group)); }
  // The next record; false after the last.
  bool next(word_page& record);

 private:
  record_reader file_;
  std::array<std::string_view, 5> fields_;
};

}  // namespace docbase
