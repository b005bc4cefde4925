#pragma once
// The word tables: every distinct word (ASCII case ignored) gets one word id,
// its occurrences are numbered, and what the output pages need of the word
// order is gathered: per word and page, and per word and group of pages.
//
// A word's index is the place of its first record in key order (by word key,
// page, line, the word's bytes and column, as the record lines
// "key","page","line","word","column" compare in byte order); its id is made
// of it (work_files/word_ids.h). Its occurrences are numbered from 1 in that
// order. Records whose key holds "&nbsp;" are no words.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbase {

// The stage. Reads wrd_01.txt and writes (their layouts in work_files/):
// - group_page_all.txt, the pages that have words (page_lists_file.h);
// - word_page_places.txt, the places and the group of each of those pages
//   (page_places_file.h);
// - the numbers of every word record by its place (records/word_numbers.h);
// - word_pages_[g].txt for every group g (word_pages_file.h);
// - word_groups.txt (word_groups_file.h).
// Sets group_count. Prints "processed 20%" and "processed 30%".
//
// Pages are grouped by the input file count; with a page budget a group also
// closes before a page whose words would take the group's key-word index page
// or word search page past the budget (estimated from above, with the
// bounds of ground/page_budget.h).
void build_word_tables();

// The word with A-Z lowered; what words are told apart by.
std::string word_key(std::string_view word);

// The groups of the pages that have words, in reading order: a group takes
// group_size pages, the first page counted but not compared with the size.
// Returns each page's group (from 1); with no page, one empty group. With
// room given (not 0), a group that holds pages also closes before a page
// whose key-word index share or word search share would take the group's
// sum past its room.
class page_grouping {
 public:
  explicit page_grouping(long long group_size, std::uint64_t key_word_room = 0, std::uint64_t search_room = 0)
      : group_size_(group_size), key_word_room_(key_word_room), search_room_(search_room) {}
  // The group of the next page.
  int add_page(std::uint64_t key_words = 0, std::uint64_t search = 0);
  // The number of groups made so far (a group just closed counts, empty).
  int group_count() const { return group_count_; }

 private:
  void close_group();

  long long group_size_;
  std::uint64_t key_word_room_;
  std::uint64_t search_room_;
  long long in_group_ = 0;
  std::uint64_t key_words_ = 0;
  std::uint64_t search_ = 0;
  int group_count_ = 1;
  bool first_ = true;
};

}  // namespace docbase
