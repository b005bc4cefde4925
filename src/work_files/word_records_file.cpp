/*
 * Writes word records with fixed-width line and column fields and reads them back as four views.
 */
#include "work_files/word_records_file.h"

#include "ground/bytes.h"

namespace docbase {

void word_records_file_writer::add(std::string_view word, std::string_view page, std::uint64_t line,
                                   std::uint64_t column) {
  // line_ and column_ are reused across records, so each is emptied before its number is appended.
  line_.clear();
  append_aligned(line_, line, 10);
  column_.clear();
  append_aligned(column_, column, 6);
  file_.write_record({word, page, line_, column_, word});
}

void word_records_file_reader::read(word_record& record) {
  file_.read_record(fields_);
  // The fifth field, the repeated word, is read but not kept.
  record = {fields_[0], fields_[1], fields_[2], fields_[3]};
}

}  // namespace docbase
