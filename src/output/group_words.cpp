/*
 * Joins one group's word numbers to their lines in the word records file. The records file and the
 * place in it live in word_records, which several readers may share; the place only moves forward,
 * so the numbers must come in rising place order.
 */
#include "output/group_words.h"

#include "ground/bytes.h"
#include "work_files/page_lists_file.h"
#include "work_files/word_ids.h"

namespace docbase {

word_records::word_records() {
  pages_ = read_pages_with_words();
  records_.open();
}

group_word_reader::group_word_reader(int group) : own_(std::make_unique<word_records>()), records_(*own_) {
  numbers_.open(group);
}

group_word_reader::group_word_reader(int group, word_records& records) : records_(records) { numbers_.open(group); }

bool group_word_reader::next(group_word& word) {
  group_word_numbers numbers;
  if (!numbers_.next(numbers)) return false;
  // The records between two word records are no words; each is one line.
  word_records_file_reader& records = records_.records_;
  std::uint64_t& place = records_.place_;
  for (; place < numbers.place && !records.at_end(); ++place) records.skip();
  // A place already passed, or a file that ran out before it, ends the reading.
  if (place > numbers.place || records.at_end()) return false;
  word_record record;
  records.read(record);
  ++place;
  word_id_.clear();
  append_word_id(word_id_, numbers.word);
  occurrence_.clear();
  append_decimal(occurrence_, numbers.occurrence);
  word.page = record.page;
  word.line = record.line;
  word.column = record.column;
  word.word = record.word;
  word.word_id = word_id_;
  word.occurrence = occurrence_;
  const std::vector<std::string>& pages = records_.pages_;
  // next_page counts pages from 1, so 3 gives pages[2]; 0 or a number past the list gives an empty
  // name.
  word.next_page =
      numbers.next_page > 0 && numbers.next_page <= pages.size() ? std::string_view(pages[numbers.next_page - 1]) : "";
  word.occurrence_number = numbers.occurrence;
  word.last_on_page = numbers.last_on_page;
  return true;
}

}  // namespace docbase
