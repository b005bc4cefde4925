/*
 * Writes and reads word_groups.txt records, turning the group and occurrence counts into decimal
 * text and back.
 */
#include "work_files/word_groups_file.h"

#include "ground/bytes.h"

namespace docbase {

void word_groups_file_writer::add(const word_group& record) {
  std::string group, occurrences;
  append_decimal(group, record.group);
  append_decimal(occurrences, record.occurrences);
  file_.write_record({record.word_id, group, occurrences, record.word});
}

bool word_groups_file_reader::next(word_group& record) {
  if (file_.at_end_of_file()) return false;
  file_.read_record(fields_);
  record.word_id = fields_[0];
  // leading_number reads back the decimal digits the writer put down, and its result is cast to
  // uint64.
  record.group = static_cast<std::uint64_t>(leading_number(fields_[1]));
  record.occurrences = static_cast<std::uint64_t>(leading_number(fields_[2]));
  record.word = fields_[3];
  return true;
}

}  // namespace docbase
