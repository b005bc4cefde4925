#pragma once
// index_parts.txt, the parts of the all-words index under a page budget:
// written by settle_index_parts (records/index_parts.h), read by
// index_part_files (output/all_words_index.h). Without a budget there is no
// such file.
//
// A record file (ground/record_file.h) of one record per part, in order, its
// fields those of index_part in their order, the numbers in decimal.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbase {

inline constexpr std::string_view index_parts_file_name = "index_parts.txt";

// One part: the indexes of its first and last word ids
// (work_files/word_ids.h), and those words as the index shows them.
struct index_part {
  std::uint64_t first = 0;
  std::uint64_t last = 0;
  std::string first_word;
  std::string last_word;
};

void write_index_parts_file(const std::vector<index_part>& parts);
// The parts; none when there is no file.
std::vector<index_part> read_index_parts_file();

}  // namespace docbase
