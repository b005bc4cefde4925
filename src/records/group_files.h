#pragma once
// The page groups, and the group word files that the reading pages and word
// search pages read beside wrd_01.txt.

namespace docbase {

// The stage. Reads group_page_all.txt, word_page_places.txt (with the group
// of every page) and the word numbers that build_word_tables left, and
// writes:
// - group_page_all_sort.txt, the contents list: the pages that have words,
//   sorted (sort_file); then prints "processed 40%";
// - wrd_24_[g].txt, the group word file of every group g: a coded file
//   (ground/coded_file.h) of one line per word record of the group's pages, in
//   the order of wrd_01.txt (reading order): the record's place in wrd_01.txt
//   (every record of which is one line), the word's index (its word id is
//   "id" and the index in eight digits), the occurrence number, the next page
//   that has the word (its place among the lines of group_page_all.txt plus 1;
//   0 for none) and the last occurrence number of the word on that page.
// Reads the group_count that build_word_tables set. Records lost in the work files end the run with
// "sort error".
void build_group_files();

}  // namespace docbase
