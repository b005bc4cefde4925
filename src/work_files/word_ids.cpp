/*
 * Builds word ids from an index and reads the index back from the digits after the prefix.
 */
#include "work_files/word_ids.h"

#include "ground/bytes.h"

namespace docbase {

void append_word_id(std::string& out, std::uint64_t index) {
  out += "id";
  append_zero_padded(out, index, 8);
}

std::string make_word_id(std::uint64_t index) {
  std::string id;
  append_word_id(id, index);
  return id;
}

std::uint64_t word_id_index(std::string_view word_id) {
  // The first two characters are dropped without a check, so "id00000042" gives 42.
  return word_id.size() > 2 ? static_cast<std::uint64_t>(leading_number(word_id.substr(2))) : 0;
}

}  // namespace docbase
