/*
 * Reads two-field name records, whose views point into fields_, which each read overwrites.
 */
#include "work_files/text_names_files.h"

namespace docbase {

bool name_pairs_reader::next(name_pair& record) {
  if (file_.at_end_of_file()) return false;
  file_.read_record(fields_);
  record = {fields_[0], fields_[1]};
  return true;
}

}  // namespace docbase
