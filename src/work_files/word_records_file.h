#pragma once
// wrd_01.txt, every word of every numbered page with its place: written by
// extract_words (pages/word_extraction.h), read by build_word_tables
// (records/word_tables.h) and, beside the group word files, by
// output/group_words.h.
//
// A record file (ground/record_file.h) of one record per word, in reading
// order (the pages in the order of their names, then line and column): the
// word, the page, the line right-aligned in 10, the column right-aligned in
// 6, and the word again. No word holds a quote, CR or LF, so each record is
// one line, and a record is named by its place, its line's number from 0.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view word_records_file_name = "wrd_01.txt";

// The widest column the column field holds (six digits).
inline constexpr std::size_t widest_word_column = 999999;

// A record read; the texts stay valid until the next read.
struct word_record {
  std::string_view word;
  std::string_view page;
  std::string_view line;    // right-aligned in 10
  std::string_view column;  // right-aligned in 6
};

class word_records_file_writer {
 public:
  void open() { file_.open_for_output(word_records_file_name); }
  // A column past widest_word_column is no place of this file.
  void add(std::string_view word, std::string_view page, std::uint64_t line, std::uint64_t column);
  void close() { file_.close(); }

 private:
  record_writer file_;
  std::string line_;
  std::string column_;
};

class word_records_file_reader {
 public:
  void open() { file_.open_for_reading(word_records_file_name); }
  bool at_end() const { return file_.at_end_of_file(); }
  // The next record.
  void read(word_record& record);
  // Passes over the next record.
  void skip() { file_.read_line(); }

 private:
  record_reader file_;
  std::array<std::string_view, 5> fields_;
};

}  // namespace docbase
