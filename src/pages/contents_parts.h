#pragma once
// The parts of the contents page under a page budget: ranges of pages,
// settled from page_labels.txt once the pages are numbered, so that the
// key-word index pages and word search pages link to the part that holds a
// page's line.

#include <cstdint>
#include <vector>

#include "work_files/contents_parts_file.h"

namespace docbase {

// With a page budget, writes contents_parts.txt
// (work_files/contents_parts_file.h), the parts of the contents page in
// order, each as full as the budget allows; files_list.htm, the first, also
// holds a line per part. Without a budget it writes nothing.
void settle_contents_parts();

// The parts for the pages of page_labels.txt, the first part holding
// first_part_reserve bytes besides its pages' lines.
std::vector<contents_part> cut_contents_parts(std::uint64_t budget, std::uint64_t first_part_reserve);

}  // namespace docbase
