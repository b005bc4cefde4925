/*
 * Names the per-group word page files and their sort runs, turns one record into a line's text,
 * and reads records back field by field.
 */
#include "work_files/word_pages_file.h"

#include "ground/bytes.h"

namespace docbase {

std::string word_pages_file_name(int group) {
  // Group 3 gives "word_pages_3.txt".
  return std::string(word_pages_file_prefix) + std::to_string(group) + ".txt";
}

std::string word_pages_run_name(std::size_t run) {
  // Run 0 gives "word_pages_run_0.txt", under the same prefix as the group files.
  return std::string(word_pages_file_prefix) + "run_" + std::to_string(run) + ".txt";
}

void append_word_page(std::string& out, const word_page& record) {
  std::string first_occurrence, occurrences;
  append_decimal(first_occurrence, record.first_occurrence);
  append_decimal(occurrences, record.occurrences);
  // The fields are written in the order in which next reads them back: id, page, word, then the
  // two counts.
  append_record(out, {record.word_id, record.page, record.word, first_occurrence, occurrences});
}

bool word_pages_file_reader::next(word_page& record) {
  if (file_.at_end_of_file()) return false;
  file_.read_record(fields_);
  record.word_id = fields_[0];
  record.page = fields_[1];
  record.word = fields_[2];
  // Both counts come back from decimal text through leading_number.
  record.first_occurrence = static_cast<std::uint64_t>(leading_number(fields_[3]));
  record.occurrences = static_cast<std::uint64_t>(leading_number(fields_[4]));
  return true;
}

}  // namespace docbase
