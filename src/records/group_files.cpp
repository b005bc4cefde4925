#include "records/group_files.h"

#include <array>
#include <string>
#include <vector>

#include "ground/coded_file.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "records/index_parts.h"
#include "records/sort_file.h"
#include "records/word_numbers.h"
#include "records/word_tables.h"
#include "work_files/group_word_file.h"
#include "work_files/page_lists_file.h"

namespace docbase {

namespace {

// Where the words of a page stand in wrd_01.txt: from its first word record
// to the record after its last, and how many word records there are.
struct page_places {
  std::uint64_t first = 0;
  std::uint64_t end = 0;
  std::uint64_t words = 0;
};

}  // namespace

void build_group_files() {
  const std::size_t listed_pages = read_pages_with_words().size();
  const int group_count = the_run().group_count;
  std::vector<page_places> places;
  std::vector<int> groups;
  {
    coded_reader<4> file;
    file.open("word_page_places.txt");
    std::array<std::uint64_t, 4> page;
    while (file.next(page)) {
      places.push_back({page[0], page[1], page[2]});
      groups.push_back(static_cast<int>(page[3]));
    }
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
    while (group < groups[page]) group_words.open(++group);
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
