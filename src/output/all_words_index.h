#pragma once
// The all-words index index.htm: every word of the document base once, with
// a link per group of pages it occurs in, to its entry in that group's
// key-word index page, showing how often it occurs there.

namespace docbase {

// Writes index.htm from word_groups.txt; prints "processed 70%" and, when the
// words occur three times or more in all, "processed 80%".
void write_all_words_index();

}  // namespace docbase
