#include "records/group_files.h"

#include <array>
#include <stdexcept>
#include <string>
#include <vector>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "records/sort_file.h"
#include "records/word_numbers.h"
#include "records/word_tables.h"

namespace docbase {

namespace {

std::string group_word_file(int group) { return "wrd_24_" + std::to_string(group) + ".txt"; }

}  // namespace

void build_group_files() {
  std::vector<std::string> pages;
  std::vector<int> groups;
  page_grouping grouping(the_run().input_file_count);
  {
    record_reader list;
    list.open_for_reading("group_page_all.txt");
    while (!list.at_end_of_file()) {
      pages.emplace_back(list.read_line());
      groups.push_back(grouping.add_page());
    }
  }
  const int group_count = grouping.group_count();
  sort_file("group_page_all.txt", "group_page_all_sort.txt");
  write_progress(40);

  // The records of wrd_01.txt again, in reading order, each with the numbers
  // the key order gave it by its index.
  word_number_reader numbers(the_run().limits.word_number_chunk);
  record_reader words;
  words.open_for_reading("wrd_01.txt");
  record_writer group_words;
  int group = 0;
  auto enter_group = [&](int wanted) {
    while (group < wanted) {
      ++group;
      group_words.open_for_output(group_word_file(group));
    }
  };
  std::array<std::string_view, 5> fields;  // word, page, line, column, word
  std::uint64_t index = 0;
  std::size_t page = 0;
  bool first = true;
  while (!words.at_end_of_file()) {
    words.read_record(fields);
    if (contains(word_key(fields[0]), "&nbsp;")) continue;
    if (first || fields[1] != pages[page]) {
      if (!first) ++page;
      first = false;
      if (page >= pages.size() || fields[1] != pages[page])
        throw std::runtime_error("wrd_01.txt: page " + std::string(fields[1]) + " not in group_page_all.txt");
      enter_group(groups[page]);
    }
    const word_number& number = numbers.at(index++);
    if (number.occurrence == 0) {
      // Records lost on the way through the work files end the run as a sort
      // that loses lines does.
      write_line("sort error");
      end_run();
    }
    std::string& text = group_words.text();
    text += '"';
    text += fields[1];
    text += "\",\"";
    text += fields[2];
    text += "\",\"";
    text += fields[3];
    text += "\",\"";
    text += fields[0];
    text += "\",\"id";
    append_zero_padded(text, number.word, 8);
    text += "\",\"";
    append_decimal(text, number.occurrence);
    text += "\",\"";
    if (number.next_page > 0) text += pages[number.next_page - 1];
    text += "\",\"";
    append_decimal(text, number.last_on_page);
    text += '"';
    group_words.end_line();
  }
  enter_group(group_count);
  group_words.close();
  the_run().group_count = group_count;
}

}  // namespace docbase
