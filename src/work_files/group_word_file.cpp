/*
 * Names group g's word file: group 3 gives wrd_24_3.txt.
 */
#include "work_files/group_word_file.h"

namespace docbase {

std::string group_word_file_name(int group) {
  return std::string(group_word_file_prefix) + std::to_string(group) + ".txt";
}

}  // namespace docbase
