#include "pages/text_pages.h"

#include <map>
#include <unordered_set>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/page_budget.h"
#include "ground/prompts.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "pages/intake.h"
#include "work_files/listing_files.h"
#include "work_files/text_names_files.h"
#include "workspace/shell.h"

namespace docbase {

namespace {

// The frame of a text page up to the first text line, and after the last.
void write_frame_head(record_writer& page, std::string_view page_path, std::string_view title) {
  page.write_line("<HTML>");
  page.write_line("<head>");
  page.write_line("<meta http-equiv=\"content-type\"  content=\"text/HTML; charset=utf-8\">");
  page.write_line("<title>");
  page.write_line(title.empty() ? page_path : title);
  page.write_line("</title>");
  page.write_line("</head>");
  page.write_line("<body>");
  page.write_line("<pre>");
}

void write_frame_tail(record_writer& page) {
  page.write_line("</pre>");
  page.write_line("</body>");
  page.write_line("</html>");
}

// A text line as its page holds it: made plain when markup is escaped, then
// without trailing blanks.
std::string_view page_line(std::string_view line, std::string& plain) {
  if (!the_run().front_door.escape_markup) return trim_trailing_blanks(line);
  plain = plain_text_line(line);
  return trim_trailing_blanks(plain);
}

// The estimate of one part of a text, as it grows line by line.
class part_estimate {
 public:
  explicit part_estimate(std::size_t title_bytes) {
    const std::uint64_t budget = page_bound::budget();
    auto room = [budget](std::size_t frame) { return budget > frame ? budget - frame : 0; };
    reading_room_ = room(page_bound::reading_frame(title_bytes));
    key_word_room_ = room(page_bound::key_word_frame());
    search_room_ = room(page_bound::search_frame());
  }

  // Takes the line into the part; false, and nothing taken, when the part
  // holds lines and the line would take it past the budget.
  bool take(std::string_view line, bool into_a_new_part) {
    if (into_a_new_part) {
      reading_ = key_words_ = search_ = 0;
      keys_.clear();
    }
    std::uint64_t reading = page_bound::reading_line(
        line.size(), line.find_first_not_of(' ') == std::string_view::npos ? 0 : line.find_first_not_of(' '));
    std::uint64_t key_words = 0;
    std::size_t words = 0, word_bytes = 0, first_word_bytes = 0;
    new_keys_.clear();
    // The words a line can give at most: the pieces between blanks (and,
    // when the line may hold tags, between tag brackets) that the length rule
    // keeps. Quotes and tags only ever make words fewer or shorter.
    const bool tags = !the_run().front_door.escape_markup;
    std::size_t start = 0;
    for (std::size_t i = 0; i <= line.size(); ++i) {
      bool boundary = i == line.size() || line[i] == ' ' || (tags && (line[i] == '<' || line[i] == '>'));
      if (!boundary) continue;
      std::string_view piece = line.substr(start, i - start);
      start = i + 1;
      if (page_bound::word_length(piece) < 3) continue;
      ++words;
      word_bytes += piece.size();
      if (words == 1) first_word_bytes = piece.size();
      reading += page_bound::reading_word();
      std::string key = lower_ascii(piece);
      if (!keys_.count(key) && new_keys_.insert(key).second)
        key_words += page_bound::key_word_entry(piece.size(), page_bound::page_name);
    }
    std::uint64_t search = page_bound::search_line(words, word_bytes, first_word_bytes, page_bound::page_name);
    if (lines_ > 0 && !into_a_new_part &&
        (reading_ + reading > reading_room_ || key_words_ + key_words > key_word_room_ ||
         search_ + search > search_room_))
      return false;
    if (into_a_new_part) lines_ = 0;
    reading_ += reading;
    key_words_ += key_words;
    search_ += search;
    keys_.insert(new_keys_.begin(), new_keys_.end());
    ++lines_;
    return true;
  }

  bool over_budget() const { return reading_ > reading_room_ || key_words_ > key_word_room_ || search_ > search_room_; }
  long long lines() const { return lines_; }

 private:
  std::uint64_t reading_room_ = 0, key_word_room_ = 0, search_room_ = 0;
  std::uint64_t reading_ = 0, key_words_ = 0, search_ = 0;
  long long lines_ = 0;
  std::unordered_set<std::string> keys_;
  std::unordered_set<std::string> new_keys_;
};

// The names of the texts in txt_in by their names in txt_wrk (intake's
// text_names.txt).
std::map<std::string, std::string> texts_as_named() {
  std::map<std::string, std::string> names;
  name_pairs_reader file;
  file.open(text_names_file_name);
  for (name_pair record; file.next(record);) names[std::string(record.name)] = std::string(record.shown);
  return names;
}

std::string part_suffix(std::size_t part, std::size_t parts) {
  std::string suffix = ".p";
  append_zero_padded(suffix, part, page_bound::digits(parts));
  return suffix;
}

// Converts one text, as parts when the budget asks for it, and lists its
// pages with the text's name in text_pages.
void convert_text(std::string_view line, const std::map<std::string, std::string>& names,
                  name_pairs_writer& text_pages) {
  const run_values& run = the_run();
  std::string page_name = text_page_name(line);
  std::string text_path = "txt_wrk\\" + std::string(trim_blanks(line));
  // The text's name as the user gave it, and as it stands in a page.
  std::string name(trim_blanks(line));
  std::string label;
  if (run.front_door.name_texts) {
    auto found = names.find(name);
    if (found != names.end()) name = found->second;
    label = escape_html(name);
  }
  std::vector<long long> over_budget;
  // The title names the part too: room for ", part 1234567890 of 1234567890".
  std::vector<long long> starts = part_starts(text_path, label.size() + 32, over_budget);
  // Every part counts as a text of its own, in the group size too.
  the_run().input_file_count += static_cast<long long>(starts.size()) - 1;
  std::vector<text_part> parts;
  const std::string stem = page_name.substr(0, page_name.size() - 4);
  for (std::size_t k = 0; k < starts.size(); ++k) {
    text_part part;
    part.page_path = "htm_wrk\\" + (k == 0 ? page_name : stem + part_suffix(k + 1, starts.size()) + ".htm");
    if (!label.empty())
      part.title = starts.size() == 1
                       ? label
                       : label + ", part " + std::to_string(k + 1) + " of " + std::to_string(starts.size());
    part.first_line = starts[k];
    parts.push_back(part);
    if (run.front_door.name_texts) text_pages.add(part.page_path.substr(8), part.title);
  }
  write_text_parts(text_path, parts);
  for (long long at : over_budget)
    notice(name + ", line " + std::to_string(at) + ": a single line longer than the page budget; its page passes it");
}

}  // namespace

std::string text_page_name(std::string_view line) {
  std::string_view name = trim_blanks(line);
  std::size_t p = extension_position(name);
  if (p == 0) return {};
  return std::string(name.substr(0, p)) + "htm";
}

std::string plain_text_line(std::string_view line) {
  std::string result;
  result.reserve(line.size() + line.size() / 8);
  std::size_t column = 0;
  for (char c : line) {
    if (c == '\t') {
      std::size_t blanks = 8 - column % 8;
      result.append(blanks, ' ');
      column += blanks;
      continue;
    }
    // A byte that continues a UTF-8 character takes no column of its own.
    if ((static_cast<unsigned char>(c) & 0xC0) != 0x80) ++column;
    if (c == '&')
      result += "&amp;";
    else if (c == '<')
      result += "&lt;";
    else if (c == '>')
      result += "&gt;";
    else
      result += c;
  }
  return result;
}

std::vector<long long> part_starts(std::string_view text_path, std::size_t title_bytes,
                                   std::vector<long long>& over_budget) {
  std::vector<long long> starts{1};
  if (page_bound::budget() == 0) return starts;
  record_reader text;
  text.open_for_reading(text_path);
  part_estimate part(title_bytes);
  std::string plain;
  long long number = 0;
  auto end_part = [&] {
    if (part.lines() == 1 && part.over_budget()) over_budget.push_back(starts.back());
  };
  while (!text.at_end_of_file()) {
    std::string_view line = page_line(text.read_line(), plain);
    ++number;
    if (part.take(line, false)) continue;
    end_part();
    starts.push_back(number);
    part.take(line, true);
  }
  end_part();
  text.close();
  return starts;
}

void write_text_parts(std::string_view text_path, const std::vector<text_part>& parts) {
  record_reader text;
  record_writer page;
  text.open_for_reading(text_path);
  std::string plain;
  long long number = 0;
  for (std::size_t k = 0; k < parts.size(); ++k) {
    page.open_for_output(parts[k].page_path);
    write_frame_head(page, parts[k].page_path, parts[k].title);
    const long long end = k + 1 < parts.size() ? parts[k + 1].first_line : -1;
    while (!text.at_end_of_file() && (end < 0 || number + 1 < end)) {
      ++number;
      page.write_line(page_line(text.read_line(), plain));
    }
    write_frame_tail(page);
    page.close();
  }
  text.close();
}

void write_text_page(std::string_view text_path, std::string_view page_path) {
  write_text_parts(text_path, {text_part{std::string(page_path), {}, 1}});
}

void convert_texts() {
  const bool name_texts = the_run().front_door.name_texts;
  const std::map<std::string, std::string> names = name_texts ? texts_as_named() : std::map<std::string, std::string>{};
  name_pairs_writer text_pages;
  if (name_texts) text_pages.open(text_pages_file_name);
  record_reader list;
  list.open_for_reading(text_listing_file_name);
  while (!list.at_end_of_file()) {
    std::string_view line = list.read_line();
    if (text_page_name(line).empty()) continue;
    convert_text(line, names, text_pages);
  }
  list.close();
  if (name_texts) text_pages.close();

  write_line("----- dir htm_wrk -----");
  run_shell("dir /b htm_wrk\\*.htm");
  write_line();
  write_line("-----------------------");
  write_text("number of files =");
  write_number(the_run().input_file_count);
  write_line();
  write_line();
  choice_prompt("<1> continue", "<2> end");
  write_line();
  run_shell("md htm_in > out_null.list");
  run_shell("del /q htm_in\\*.* > out_null.list");
}

}  // namespace docbase
