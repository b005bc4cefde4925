#pragma once
// The group word files that the reading pages and word search pages read
// beside wrd_01.txt.

namespace docbase {

// The stage. Reads group_page_all.txt, word_page_places.txt (the places and
// group of every page) and the word numbers that build_word_tables left, and
// writes group_page_all_sort.txt, the contents list (work_files/
// page_lists_file.h), then prints "processed 40%"; then wrd_24_[g].txt for
// every group g (work_files/group_word_file.h), and the index parts
// (records/index_parts.h). Reads the group_count that build_word_tables set.
// Records lost in the work files end the run with "sort error".
void build_group_files();

}  // namespace docbase
