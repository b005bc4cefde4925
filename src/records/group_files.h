#pragma once
// The page groups and what the reading pages and word search pages read.

namespace docbase {

// The stage. Reads group_page_all.txt, wrd_01.txt and the word numbers that
// build_word_tables left, and writes:
// - group_page_all_sort.txt, the contents list: the pages that have words,
//   sorted (sort_file); then prints "processed 40%";
// - wrd_24_[g].txt, the group word file of every group g: a record file of
//   the group's word records in reading order (page, line, column), eight
//   fields each: page, line (right-aligned in 10), column (right-aligned in
//   6), word, word id, occurrence number, the next page that has the word
//   (empty for none) and the last occurrence number of the word on the page.
// Sets group_count.
void build_group_files();

}  // namespace docbase
