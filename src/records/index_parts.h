#pragma once
// The parts of the all-words index under a page budget: ranges of word ids,
// settled from word_groups.txt before any output page is written, so that the
// key-word index pages and word search pages link to the part that holds a
// word.

#include <cstdint>
#include <vector>

#include "work_files/index_parts_file.h"

namespace docbase {

// With a page budget, writes index_parts.txt (work_files/index_parts_file.h),
// the parts of the all-words index in order. The parts are as full as the budget allows, each word's lines
// whole in one part; index.htm, the first, also holds a line per part. A part
// of one word may pass the budget (the run says so). Without a budget it
// writes nothing.
void settle_index_parts();

// The parts for the words of word_groups.txt, the first part holding
// first_part_reserve bytes besides its words.
std::vector<index_part> cut_index_parts(std::uint64_t budget, std::uint64_t first_part_reserve);

}  // namespace docbase
