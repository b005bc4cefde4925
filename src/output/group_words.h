#pragma once
// The word records of a group in reading order, each with its numbers: the
// records of wrd_01.txt read beside the group word file wrd_24_[g].txt, which
// names the place of each word record and gives its numbers (the files are
// described in work_files/word_records_file.h and work_files/group_word_file.h).

#include <array>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "ground/record_file.h"
#include "work_files/group_word_file.h"
#include "work_files/word_records_file.h"

namespace docbase {

// A word record with its numbers; the texts stay valid until the reader gives
// the next record.
struct group_word {
  std::string_view page;
  std::string_view line;    // right-aligned in 10, as in wrd_01.txt
  std::string_view column;  // right-aligned in 6
  std::string_view word;
  std::string_view word_id;
  std::string_view occurrence;  // in decimal
  std::string_view next_page;   // "" for none
  std::uint64_t occurrence_number = 0;
  std::uint64_t last_on_page = 0;
};

// The records of wrd_01.txt and the names of the pages, read on from group to
// group: the groups of one run, read in their order through one of these,
// read wrd_01.txt once.
class word_records {
 public:
  word_records();

 private:
  friend class group_word_reader;
  std::vector<std::string> pages_;
  word_records_file_reader records_;
  std::uint64_t place_ = 0;
};

class group_word_reader {
 public:
  // Reads the group's records from a reading of wrd_01.txt of its own.
  explicit group_word_reader(int group);
  // Reads them on from records, which no earlier reader has taken past the
  // group's first record.
  group_word_reader(int group, word_records& records);
  // The next word record of the group; false after the last.
  bool next(group_word& word);

 private:
  std::unique_ptr<word_records> own_;
  word_records& records_;
  group_word_file_reader numbers_;
  std::string word_id_;
  std::string occurrence_;
};

}  // namespace docbase
