#include "records/word_tables.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <memory>
#include <stdexcept>
#include <unordered_set>

#include "ground/bytes.h"
#include "ground/coded_file.h"
#include "ground/console.h"
#include "ground/external_sort.h"
#include "ground/page_budget.h"
#include "ground/record_file.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"
#include "records/sort_file.h"
#include "records/word_numbers.h"
#include "work_files/page_lists_file.h"
#include "work_files/page_places_file.h"
#include "work_files/word_groups_file.h"
#include "work_files/word_ids.h"
#include "work_files/word_pages_file.h"
#include "work_files/word_records_file.h"

namespace docbase {

std::string word_key(std::string_view word) { return lower_ascii(word); }

void page_grouping::close_group() {
  in_group_ = 0;
  key_words_ = search_ = 0;
  ++group_count_;
}

int page_grouping::add_page(std::uint64_t key_words, std::uint64_t search) {
  if (in_group_ > 0 && ((key_word_room_ > 0 && key_words_ + key_words > key_word_room_) ||
                        (search_room_ > 0 && search_ + search > search_room_)))
    close_group();
  int group = group_count_;
  ++in_group_;
  key_words_ += key_words;
  search_ += search;
  if (!first_ && in_group_ == group_size_) close_group();
  first_ = false;
  return group;
}

namespace {

// The line the word sort orders: the key and a quote, the page's place among
// the pages (four bytes of code, see append_code), the line (five), the word
// and a quote, the column (three) and the record's place in wrd_01.txt
// (five). In byte order these lines stand as the record lines "key","page",
// "line","word","column" would: a text's quote meets the next byte of a longer
// text, the pages stand in byte order, and lines and columns compare as
// numbers, as their right-aligned fields do. The place never decides: no two
// words of a line share a column.
constexpr int page_code = 4, line_code = 5, column_code = 3, index_code = 5;

struct sort_record {
  std::string_view key;
  std::uint64_t page;
  std::uint64_t line;
  std::string_view word;
  std::uint64_t column;
  std::uint64_t index;
};

void append_sort_record(std::string& out, std::string_view key, std::uint64_t page, std::uint64_t line,
                        std::string_view word, std::uint64_t column, std::uint64_t index) {
  out += key;
  out += '"';
  append_code(out, page, page_code);
  append_code(out, line, line_code);
  out += word;
  out += '"';
  append_code(out, column, column_code);
  append_code(out, index, index_code);
}

sort_record read_sort_record(std::string_view text) {
  sort_record record;
  std::size_t key_end = text.find('"');
  record.key = text.substr(0, key_end);
  const char* at = text.data() + key_end + 1;
  record.page = read_code(at, page_code);
  record.line = read_code(at + page_code, line_code);
  std::size_t word_start = key_end + 1 + page_code + line_code;
  std::size_t word_end = text.find('"', word_start);
  record.word = text.substr(word_start, word_end - word_start);
  record.column = read_code(text.data() + word_end + 1, column_code);
  record.index = read_code(text.data() + word_end + 1 + column_code, index_code);
  return record;
}

// The order of two fields as record lines compare them: each followed by its
// closing quote.
bool field_less(std::string_view a, std::string_view b) {
  std::size_t common = std::min(a.size(), b.size());
  int order = std::memcmp(a.data(), b.data(), common);
  if (order != 0) return order < 0;
  if (a.size() == b.size()) return false;
  if (a.size() < b.size()) return static_cast<unsigned char>(b[common]) > '"';
  return static_cast<unsigned char>(a[common]) < '"';
}

// What a page's words will take of its group's key-word index page (an entry
// per word of the page) and word search page (a word line and link block per
// text line), estimated from above.
class page_shares {
 public:
  void begin_page(std::size_t page_name_bytes) {
    page_name_bytes_ = page_name_bytes;
    keys_.clear();
    key_words_ = search_ = 0;
    words_ = 0;
  }
  void add_word(const std::string& key, std::size_t word_bytes, std::string_view line) {
    if (keys_.insert(key).second) key_words_ += page_bound::key_word_entry(word_bytes, page_name_bytes_);
    if (words_ == 0 || line != line_) {
      end_line();
      line_.assign(line);
      first_word_bytes_ = word_bytes;
    }
    ++words_;
    word_bytes_ += word_bytes;
  }
  std::uint64_t key_words() const { return key_words_; }
  std::uint64_t search() {
    end_line();
    return search_;
  }

 private:
  void end_line() {
    search_ += page_bound::search_line(words_, word_bytes_, first_word_bytes_, page_name_bytes_);
    words_ = word_bytes_ = 0;
  }

  std::size_t page_name_bytes_ = 0;
  std::unordered_set<std::string> keys_;
  std::uint64_t key_words_ = 0;
  std::uint64_t search_ = 0;
  std::string line_;
  std::size_t words_ = 0;
  std::size_t word_bytes_ = 0;
  std::size_t first_word_bytes_ = 0;
};

// The pages that have words, in reading order, and the group of each.
struct page_table {
  std::vector<std::string> names;
  std::vector<int> groups;
  int group_count = 1;
};

// What the scan found: the word records, and the places of wrd_01.txt.
struct scan_counts {
  std::uint64_t words = 0;
  std::uint64_t places = 0;
  // The place after the last word record (the end of the last page's places
  // in word_page_places.txt).
  std::uint64_t words_end = 0;
};

// The first pass, over wrd_01.txt: the pages and their groups, and the word
// records into the sort. Writes group_page_all.txt and word_page_places.txt.
scan_counts scan_words(page_table& pages, external_sort& sorter) {
  word_records_file_reader words;
  words.open();
  page_list_writer page_list;
  page_list.open();
  page_places_file_writer page_places;
  page_places.open();
  const std::uint64_t budget = page_bound::budget();
  auto room = [budget](std::size_t frame) -> std::uint64_t { return budget > frame ? budget - frame : 1; };
  page_grouping grouping = budget == 0 ? page_grouping(the_run().input_file_count)
                                       : page_grouping(the_run().input_file_count, room(page_bound::key_word_frame()),
                                                       room(page_bound::search_frame()));
  word_record word;
  std::string key;
  std::string record;
  scan_counts counts;
  std::uint64_t page_first = 0, page_end = 0, page_words = 0;
  page_shares shares;
  auto end_page = [&] {
    if (page_words == 0) return;
    int group = budget == 0 ? grouping.add_page() : grouping.add_page(shares.key_words(), shares.search());
    pages.groups.push_back(group);
    page_places.add({page_first, page_end, page_words, static_cast<std::uint64_t>(group)});
  };
  for (; !words.at_end(); ++counts.places) {
    words.read(word);
    key = word_key(word.word);
    if (contains(key, "&nbsp;")) continue;
    std::string_view page = word.page;
    if (pages.names.empty() || page != pages.names.back()) {
      // Word extraction writes the pages in the order of their names.
      if (!pages.names.empty() && !field_less(pages.names.back(), page))
        throw std::runtime_error(std::string(word_records_file_name) + ": page " + std::string(page) + " out of order");
      end_page();
      pages.names.emplace_back(page);
      page_list.add(page);
      page_first = counts.places;
      page_words = 0;
      if (budget > 0) shares.begin_page(page.size());
    }
    if (budget > 0) shares.add_word(key, word.word.size(), word.line);
    record.clear();
    append_sort_record(record, key, pages.names.size() - 1, static_cast<std::uint64_t>(leading_number(word.line)),
                       word.word, static_cast<std::uint64_t>(leading_number(word.column)), counts.places);
    sorter.add(record);
    page_end = counts.places + 1;
    ++page_words;
    if (++counts.words == UINT32_MAX)
      throw run_failed("the texts hold more than 4294967294 words, more than a run takes");
  }
  end_page();
  counts.words_end = page_end;
  pages.group_count = grouping.group_count();
  page_list.close();
  page_places.close();
  return counts;
}

// The first occurrence of a word on a page, or in all its pages.
struct first_occurrence {
  std::uint64_t page = 0;
  std::uint64_t line = 0;
  std::uint64_t column = 0;
  std::string word;
  std::uint32_t occurrence = 0;
  bool set = false;

  void offer(std::uint64_t at_page, std::uint64_t at_line, std::uint64_t at_column, std::string_view as,
             std::uint32_t number) {
    if (set && (at_page != page || at_line > line || (at_line == line && at_column > column))) return;
    page = at_page;
    line = at_line;
    column = at_column;
    word.assign(as);
    occurrence = number;
    set = true;
  }
};

// The pass over the key order. The records of a word stand together, page by
// page in ascending order, so that the word id (the index of the word's first
// record), the occurrence numbers (counted in this order), the next page of a
// word on a page (the page of its next run of records) and its last
// occurrence on the page are all known by the end of each page's run.
class key_order_pass {
 public:
  key_order_pass(const page_table& pages, std::uint64_t words_end)
      : pages_(pages),
        numbers_(words_end, the_run().limits.word_number_chunk),
        on_page_("word_page_run.txt", the_run().limits.page_run_entries),
        word_pages_() {
    // A few groups' files are open side by side to the end of the pass,
    // gathering no more than about 32 MiB together. Past that many groups
    // (under a page budget) their lines go through a sort by group instead,
    // and the files are written one after another, so that the files open at
    // once and the memory stay bounded however many groups there are.
    const auto groups = static_cast<std::size_t>(pages.group_count);
    if (groups <= most_open_group_files) {
      const std::size_t flush_size = std::min(std::size_t{1} << 20, (std::size_t{32} << 20) / groups);
      word_pages_.reserve(groups);
      for (std::size_t group = 0; group < groups; ++group) word_pages_.emplace_back(flush_size);
    } else {
      sort_plan plan;
      plan.order = line_order::bytes;
      plan.run_bytes = the_run().limits.sort_run_bytes;
      plan.run_name = word_pages_run_name;
      by_group_ = std::make_unique<external_sort>(plan);
    }
    word_groups_.open();
  }

  void take(std::string_view line) {
    sort_record record = read_sort_record(line);
    if (position_ == 0 || record.key != key_) {
      if (position_ > 0) end_word();
      key_.assign(record.key);
      word_index_ = static_cast<std::uint32_t>(position_);
      word_id_ = make_word_id(word_index_);
      occurrence_ = 0;
      word_first_ = {};
      begin_page(record.page);
    } else if (record.page != page_) {
      end_page(static_cast<std::uint32_t>(record.page + 1));
      begin_page(record.page);
    }
    ++occurrence_;
    ++position_;
    ++on_page_count_;
    on_page_.add(record.index, occurrence_);
    page_first_.offer(record.page, record.line, record.column, record.word, occurrence_);
  }

  void finish() {
    if (position_ > 0) end_word();
    for (std::size_t group = 0; group < word_pages_.size(); ++group) {
      if (!word_pages_[group].is_open()) open_word_pages(group);
      word_pages_[group].close();
    }
    if (by_group_) write_sorted_word_pages();
    word_groups_.close();
    numbers_.close();
  }

  std::uint64_t records() const { return position_; }

 private:
  void begin_page(std::uint64_t page) {
    int group = pages_.groups[static_cast<std::size_t>(page)];
    if (position_ > 0 && group != group_ && group_records_ > 0) end_group();
    page_ = page;
    group_ = group;
    on_page_count_ = 0;
    page_first_ = {};
  }

  void end_page(std::uint32_t next_page) {
    const std::uint32_t last = occurrence_;
    on_page_.take_all([&](std::uint64_t index, std::uint64_t number) {
      numbers_.set(index, {word_index_, static_cast<std::uint32_t>(number), next_page, last});
    });
    std::size_t group = static_cast<std::size_t>(group_ - 1);
    if (by_group_) {
      // The group, then the order of arrival, in codes that sort as numbers.
      line_.clear();
      append_code(line_, group + 1, group_code);
      append_code(line_, sequence_++, sequence_code);
      append_word_page(line_);
      by_group_->add(line_);
    } else {
      if (!word_pages_[group].is_open()) open_word_pages(group);
      append_word_page(word_pages_[group].text());
      word_pages_[group].end_line();
    }
    if (!word_first_.set) word_first_ = page_first_;
    group_records_ += on_page_count_;
  }

  // The record of the word on the page in the group's word pages file.
  void append_word_page(std::string& text) const {
    docbase::append_word_page(text, {word_id_, pages_.names[static_cast<std::size_t>(page_)], page_first_.word,
                                     page_first_.occurrence, on_page_count_});
  }

  // The sorted lines into the files of their groups, one file after another.
  void write_sorted_word_pages() {
    record_writer file;
    std::uint64_t open_group = 0;
    auto next_file = [&] {
      if (file.is_open()) file.close();
      ++open_group;
      file.open_for_output(word_pages_file_name(static_cast<int>(open_group)));
    };
    by_group_->finish([&](std::string_view line) {
      const std::uint64_t group = read_code(line.data(), group_code);
      while (open_group < group) next_file();
      file.write_line(line.substr(group_code + sequence_code));
      return true;
    });
    while (open_group < static_cast<std::uint64_t>(pages_.group_count)) next_file();
    file.close();
  }

  void end_group() {
    word_groups_.add({word_id_, static_cast<std::uint64_t>(group_), group_records_, word_first_.word});
    group_records_ = 0;
  }

  void end_word() {
    end_page(0);
    end_group();
  }

  void open_word_pages(std::size_t group) {
    word_pages_[group].open_for_output(word_pages_file_name(static_cast<int>(group + 1)));
  }

  const page_table& pages_;
  word_number_writer numbers_;
  spilled_pairs on_page_;
  static constexpr std::size_t most_open_group_files = 64;
  static constexpr int group_code = 3, sequence_code = 5;
  std::vector<record_writer> word_pages_;
  std::unique_ptr<external_sort> by_group_;
  std::string line_;
  std::uint64_t sequence_ = 0;
  word_groups_file_writer word_groups_;

  std::uint64_t position_ = 0;
  std::string key_;
  std::uint32_t word_index_ = 0;
  std::string word_id_;
  std::uint32_t occurrence_ = 0;
  std::uint64_t page_ = 0;
  int group_ = 1;
  std::uint64_t on_page_count_ = 0;
  std::uint64_t group_records_ = 0;
  first_occurrence page_first_;
  first_occurrence word_first_;
};

}  // namespace

void build_word_tables() {
  sort_plan plan;
  plan.order = line_order::bytes;
  plan.run_bytes = the_run().limits.sort_run_bytes;
  plan.run_name = [](std::size_t run) { return "word_run_" + std::to_string(run) + ".txt"; };
  external_sort sorter(plan);
  page_table pages;
  const scan_counts counts = scan_words(pages, sorter);
  write_progress(20);

  the_run().group_count = pages.group_count;
  key_order_pass pass(pages, counts.words_end);
  sorter.finish([&](std::string_view line) {
    pass.take(line);
    return true;
  });
  pass.finish();
  // Records lost on the way through the work files end the run as a sort
  // that loses lines does.
  if (pass.records() != counts.words) sort_error();
  write_progress(30);
}

}  // namespace docbase
