#pragma once
// word_groups.txt, every word's groups: written by build_word_tables
// (records/word_tables.h), read by settle_index_parts (records/index_parts.h)
// and write_all_words_index (output/all_words_index.h).
//
// A record file (ground/record_file.h) of one record per word and group, in
// word id order, then group order, its fields those of word_group in their
// order, the numbers in decimal.

#include <array>
#include <cstdint>
#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view word_groups_file_name = "word_groups.txt";

// The texts of a record read stay valid until the next read.
struct word_group {
  std::string_view word_id;
  std::uint64_t group = 0;
  // The number of the word's occurrences in the group's pages.
  std::uint64_t occurrences = 0;
  // The word as its first occurrence in reading order has it.
  std::string_view word;
};

class word_groups_file_writer {
 public:
  void open() { file_.open_for_output(word_groups_file_name); }
  void add(const word_group& record);
  void close() { file_.close(); }

 private:
  record_writer file_;
};

class word_groups_file_reader {
 public:
  void open() { file_.open_for_reading(word_groups_file_name); }
  // The next record; false after the last.
  bool next(word_group& record);

 private:
  record_reader file_;
  std::array<std::string_view, 4> fields_;
};

}  // namespace docbase
