#include "output/reading_pages.h"

#include <algorithm>
#include <array>

#include "ground/bytes.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "output/group_words.h"
#include "output/html_blocks.h"
#include "work_files/page_lists_file.h"
#include "workspace/shell.h"

namespace docbase {

namespace {

// A record of a group word file; its fields are views into the reader's
// buffer, valid until the next record is read.
// The part of a page name before its first ".htm".
std::string page_stem(std::string_view page) {
  std::size_t at = page.find(".htm");
  return std::string(page.substr(0, at));
}

// Bytes first to last (1-based, both included) of text; what lies outside the
// text is left out, and an empty range gives "".
std::string_view bytes_between(std::string_view text, long long first, long long last) {
  if (first < 1) first = 1;
  if (last > static_cast<long long>(text.size())) last = static_cast<long long>(text.size());
  if (first > last) return {};
  return text.substr(static_cast<std::size_t>(first - 1), static_cast<std::size_t>(last - first + 1));
}

std::string_view bytes_from(std::string_view text, long long first) {
  return bytes_between(text, first, static_cast<long long>(text.size()));
}

enum class finish_cause { next_page, end_of_group };

// Rewrites the pages of one group, one page and one page line at a time.
class reading_page_writer {
 public:
  reading_page_writer(int group, word_records* records)
      : group_(group), group_text_(std::to_string(group)), records_(records) {
    neighbours_.load(contents_list_file_name);
    find_word_ = the_run().find_word == 1;
    as_written_ = the_run().front_door.escape_markup;
  }

  void write_pages() {
    group_word_reader words = records_ != nullptr ? group_word_reader(group_, *records_) : group_word_reader(group_);
    group_word record;
    while (words.next(record)) {
      long long line_number = leading_number(record.line);
      if (!page_begun_) {
        begin_reading_page(record.page);
      } else if (record.page != current_page_) {
        finish_reading_page(finish_cause::next_page);
        begin_reading_page(record.page);
      } else if (last_column_ != 0 && line_number != line_number_) {
        work_.write_line(bytes_from(current_line_, last_column_ + last_length_));
      }
      advance_to_line(line_number);
      write_word_target(record);
    }
    if (page_begun_) finish_reading_page(finish_cause::end_of_group);
  }

 private:
  void begin_reading_page(std::string_view page) {
    page_.open_for_reading(page);
    work_.open_for_output(page_stem(page) + "_02.htm");
    work_.mark_finished_page();
    current_page_ = page;
    page_begun_ = true;
    line_number_ = 0;
    last_column_ = 0;
    script_written_ = false;
  }

  void advance_to_line(long long target) {
    while (line_number_ < target) {
      if (page_.at_end_of_file()) {
        // A place beyond the page's end: nothing is left to copy up to it.
        current_line_ = {};
        line_number_ = target;
        last_column_ = 0;
        return;
      }
      current_line_ = page_.read_line();
      ++line_number_;
      last_column_ = 0;
      if (!script_written_ && is_body_start_line(current_line_)) {
        neighbours_.find(current_page_, before_, next_);
        write_top_navigation();
        script_written_ = true;
      }
      if (line_number_ < target) work_.write_line(current_line_);
    }
  }

  void write_word_target(const group_word& record) {
    long long column = leading_number(record.column);
    if (last_column_ == 0) {
      work_.write_line(bytes_between(current_line_, 1, column - 1));
    } else {
      work_.write_line(bytes_between(current_line_, last_column_ + last_length_, column - 1));
    }
    // A plain text shows as written: the target holds the line's own bytes,
    // where the word's record has an apostrophe for each double quote inside.
    const long long length = static_cast<long long>(record.word.size());
    std::string_view shown = record.word;
    if (as_written_) {
      const std::string_view in_line = bytes_between(current_line_, column, column + length - 1);
      if (in_line.size() == record.word.size()) shown = in_line;
    }
    work_.write_line("<span id=\"", record.word_id, "\" type = \"text/javascript\"ondblclick = \"window.open('",
                     record.page, "#", record.word_id, "'); window.event.cancelbubble = true;\">", shown, "</span>");
    if (find_word_ && record.word != "Pages_list") write_hidden_navigation(record);
    last_column_ = column;
    last_length_ = length;
  }

  void write_hidden_navigation(const group_word& record) {
    const std::string_view id = record.word_id;
    const std::string_view n = record.occurrence;
    long long number = leading_number(n);
    work_.write_line("<span hidden id=\"", id, "\">");
    if (number < static_cast<long long>(record.last_on_page)) {
      work_.write_line("(", n, ")(<a href=\"#", id, "_", std::to_string(number + 1), "\">&gt;</a>,");
    } else {
      work_.write_line("(", n, ")(<a href=\"#", id, "_", n, "\"></a>");
    }
    work_.write_line("<a href=\"i_", group_text_, ".htm#", id, "\">i</a>,");
    work_.write_line("<a href=\"s_", group_text_, ".htm#", id, "_", n, "\">s</a>,");
    if (record.next_page.empty()) {
      work_.write_line("<a href=\"files_list.htm\">c)</a></span>");
    } else {
      work_.write_line("<a href=\"files_list.htm\">c</a>,");
      work_.write_line("<a href=\"", record.next_page, "#", id, "\">&gt;&gt;)</a></span>");
    }
    work_.write_line("<span id=\"", id, "_", n, "\"></span>");
  }

  void finish_reading_page(finish_cause cause) {
    if (last_column_ != 0) work_.write_line(bytes_from(current_line_, last_column_ + last_length_));
    while (!page_.at_end_of_file()) {
      std::string_view line = page_.read_line();
      if (contains(lower_ascii(line), "</body>")) {
        neighbours_.find(current_page_, before_, next_);
        write_bottom_navigation(cause);
      }
      work_.write_line(line);
    }
    page_.close();
    work_.close();
    // The work file is not read again: it becomes the page.
    run_shell("copy " + page_stem(current_page_) + "_02.htm" + " " + current_page_ + " > out_null.list",
              copy_method::moves);
  }

  void write_top_navigation() {
    write_highlight_script(work_);
    work_.write_line("<br>");
    if (!before_.empty()) work_.write_line("<a href=\"", before_, "\"> Before </a> ");
    if (!next_.empty()) work_.write_line("<a href=\"", next_, "\"> Next </a> ");
    work_.write_line("<a href=\"files_list.htm\"> Content </a><br>");
  }

  // The Next link ends with a blank only on the group's last page.
  void write_bottom_navigation(finish_cause cause) {
    work_.write_line("<br>");
    if (!before_.empty()) work_.write_line("<a href=\"", before_, "\"> Before </a> ");
    if (!next_.empty()) {
      if (cause == finish_cause::next_page) {
        work_.write_line("<a href=\"", next_, "\"> Next </a>");
      } else {
        work_.write_line("<a href=\"", next_, "\"> Next </a> ");
      }
    }
    work_.write_line("<a href=\"files_list.htm\"> Content </a><br>");
  }

  int group_;
  std::string group_text_;
  word_records* records_;
  bool find_word_ = false;
  bool as_written_ = false;
  neighbour_index neighbours_;
  record_reader page_;
  record_writer work_;
  std::string current_page_;
  bool page_begun_ = false;
  long long line_number_ = 0;
  // The page line being written in pieces; a view into the page's reader,
  // which reads no further until the line is done.
  std::string_view current_line_;
  long long last_column_ = 0;
  long long last_length_ = 0;
  bool script_written_ = false;
  std::string before_;
  std::string next_;
};

}  // namespace

void keep_group_copies() {
  run_shell("dir /b *.  > dir_01.txt");
  bool folder_exists = false;
  record_reader listing;
  listing.open_for_reading("dir_01.txt");
  while (!listing.at_end_of_file()) {
    if (contains(lower_ascii(listing.read_line()), "wrd_24")) folder_exists = true;
  }
  listing.close();
  if (folder_exists) {
    run_shell("dir > wrd_24\\f_01.txt");
    run_shell("del /q wrd_24\\*.txt > out_null.list");
  } else {
    run_shell("md wrd_24 > out_null.list");
  }
  // Nothing writes the group word files again, so the copies are the same
  // files under second names.
  run_shell("copy wrd_24*.txt wrd_24\\ > out_null.list", copy_method::links);
  run_shell("copy wrd_24\\*.txt > out_null.list", copy_method::links);
}

void write_reading_pages(int group, word_records* records) { reading_page_writer(group, records).write_pages(); }

bool is_body_start_line(std::string_view line) {
  std::string lower = lower_ascii(line);
  std::size_t body = lower.find("body");
  if (body == std::string::npos || body == 0) return false;
  std::size_t open = lower.rfind('<', body - 1);
  if (open == std::string::npos) return false;
  return std::all_of(lower.begin() + static_cast<std::ptrdiff_t>(open) + 1,
                     lower.begin() + static_cast<std::ptrdiff_t>(body), [](char c) { return c == ' '; });
}

void neighbour_index::load(std::string_view list_name) {
  names_.clear();
  first_place_.clear();
  page_list_reader list;
  list.open(list_name);
  for (std::string_view page; list.next(page);) {
    std::string name = lower_ascii(page);
    first_place_.try_emplace(name, names_.size());
    names_.push_back(std::move(name));
  }
}

void neighbour_index::find(std::string_view page, std::string& before, std::string& next) const {
  auto found = first_place_.find(lower_ascii(page));
  if (found == first_place_.end()) return;
  std::size_t place = found->second;
  before = place > 0 ? names_[place - 1] : std::string();
  next = place + 1 < names_.size() ? names_[place + 1] : std::string();
}

}  // namespace docbase
