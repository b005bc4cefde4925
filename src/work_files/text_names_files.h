#pragma once
// The files that carry the names of the texts as the user gave them, where
// the texts are named (the front door's name_texts): record files of two
// fields, a name and how a page shows it, read and written through
// name_pairs_reader and name_pairs_writer.
// - text_names.txt: each text's name in txt_wrk and its name in txt_in (a
//   control byte as "?"; the converter escapes it for a page); written by intake_texts (pages/intake.h), read by
//   convert_texts (pages/text_pages.h);
// - htm_wrk\text_pages.txt: each page of a text (its name in htm_wrk) and its
//   title; written by convert_texts, read by page normalisation
//   (pages/page_list.h);
// - page_labels.txt: every numbered page in page order and the name of its
//   text and part ("" for the promotional page); written by page
//   normalisation, read by the contents page (output/contents_page.h).

#include <array>
#include <string_view>

#include "ground/record_file.h"

namespace docbase {

inline constexpr std::string_view text_names_file_name = "text_names.txt";
inline constexpr std::string_view text_pages_file_name = "htm_wrk\\text_pages.txt";
inline constexpr std::string_view page_labels_file_name = "page_labels.txt";

// A record read; the texts stay valid until the next read.
struct name_pair {
  std::string_view name;
  std::string_view shown;
};

class name_pairs_writer {
 public:
  void open(std::string_view file_name) { file_.open_for_output(file_name); }
  void add(std::string_view name, std::string_view shown) { file_.write_record({name, shown}); }
  void close() { file_.close(); }

 private:
  record_writer file_;
};

class name_pairs_reader {
 public:
  void open(std::string_view file_name) { file_.open_for_reading(file_name); }
  // The next record; false after the last.
  bool next(name_pair& record);

 private:
  record_reader file_;
  std::array<std::string_view, 2> fields_;
};

}  // namespace docbase
