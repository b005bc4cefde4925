#include "records/group_files.h"

#include <vector>

#include "ground/console.h"
#include "ground/run_values.h"
#include "records/index_parts.h"
#include "records/sort_file.h"
#include "records/word_numbers.h"
#include "work_files/group_word_file.h"
#include "work_files/page_lists_file.h"
#include "work_files/page_places_file.h"

namespace docbase {

void build_group_files() {
  const std::size_t listed_pages = read_pages_with_words().size();
  const int group_count = the_run().group_count;
  std::vector<page_places> places;
  {
    page_places_file_reader file;
    file.open();
    for (page_places page; file.next(page);) places.push_back(page);
  }
  // Pages or records lost on the way through the work files end the run as a
  // sort that loses lines does.
  if (places.size() != listed_pages) sort_error();
  sort_file(pages_with_words_file_name, contents_list_file_name);
  write_progress(40);

  // The numbers of every word record, in the order of wrd_01.txt, page by
  // page into the file of the page's group.
  word_number_reader numbers(places.empty() ? 0 : places.back().end, the_run().limits.word_number_chunk);
  group_word_file_writer group_words;
  int group = 0;
  for (std::size_t page = 0; page < places.size(); ++page) {
    while (group < static_cast<int>(places[page].group)) group_words.open(++group);
    std::uint64_t words = 0;
    for (std::uint64_t place = places[page].first; place < places[page].end; ++place) {
      const word_number& number = numbers.at(place);
      if (number.occurrence == 0) continue;
      group_words.add({place, number.word, number.occurrence, number.next_page, number.last_on_page});
      ++words;
    }
    if (words != places[page].words) sort_error();
  }
  while (group < group_count) group_words.open(++group);
  group_words.close();
  settle_index_parts();
}

}  // namespace docbase
