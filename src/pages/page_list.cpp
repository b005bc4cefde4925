/*
 * Builds the page list dir_01.txt from a sorted listing of htm_in with f_promote.htm forced to the
 * top, then walks that list to write each page's normalised copy and a copy under its numbered
 * name. build_page_list must run first: its entry count sets the digit width, and normalise_pages
 * counts the same ".htm" lines, so every number fits. The table flag handed to normalise_line is
 * the run's table_flag, so a table left open at the end of one page carries into the next.
 */
#include "pages/page_list.h"

#include <array>
#include <unordered_map>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "ground/run_values.h"
#include "pages/contents_parts.h"
#include "work_files/text_names_files.h"
#include "workspace/shell.h"

namespace docbase {

// Example: 11 entries pass 11 > 10 to give width 3, then stop at 11 > 100; exactly 10 entries stay
// at width 2.
int page_number_width(long long entries) {
  int width = 2;
  for (long long limit = 10; entries > limit && width < 8; limit *= 10) ++width;
  return width;
}

std::string page_number_name(long long n, int width) {
  std::string digits = std::to_string(n);
  // A number with more digits than the width gets no padding: n 7 at width 3 gives "page_007.htm",
  // n 1234 at width 3 gives "page_1234.htm".
  std::size_t padding = digits.size() < static_cast<std::size_t>(width) ? width - digits.size() : 0;
  return "page_" + std::string(padding, '0') + digits + ".htm";
}

std::optional<std::string> normalise_line(std::string_view line, bool& inside_table) {
  std::string_view s = trim_trailing_blanks(line);
  std::string_view trimmed = trim_blanks(s);
  if (contains(trimmed, "<pre>") || trimmed == "</pre>") return std::nullopt;
  std::string lower = lower_ascii(trimmed);
  // The "<table " line itself is kept unchanged, while a "</table" line clears the flag first and
  // is normalised like plain text.
  if (contains(lower, "<table ")) inside_table = true;
  if (contains(lower, "</table")) inside_table = false;
  if (inside_table) return std::string(s);

  // An empty or all-blank line has no first non-blank, so it gets indent 0 and becomes "<br>".
  std::size_t indent = s.find_first_not_of(' ');
  if (indent == std::string_view::npos) indent = 0;
  std::string result;
  result.reserve(s.size() + indent * 6 + 4);
  if (indent > 0 || !trimmed.starts_with("<br>")) result += "<br>";
  for (std::size_t k = 0; k < indent; ++k) result += "&nbsp;";
  // The leading blanks are copied too, after their "&nbsp;" run: "  x" becomes "<br>&nbsp;&nbsp;
  // x".
  for (char c : s)
    if (static_cast<unsigned char>(c) > 15) result += c;
  return result;
}

long long build_page_list() {
  run_shell("dir /b htm_in\\*.htm* > dir_02.txt");
  run_shell("sort dir_02.txt /o dir_03.txt");
  record_reader sorted;
  record_writer list;
  sorted.open_for_reading("dir_03.txt");
  list.open_for_output("dir_01.txt");
  list.write_line("f_promote.htm");
  while (!sorted.at_end_of_file()) {
    std::string entry = lower_ascii(sorted.read_line());
    // Only the promotional page itself: a text's page whose name merely
    // holds its name (af_promote.htm) keeps its place.
    if (entry != "f_promote.htm") list.write_line(entry);
  }
  sorted.close();
  list.close();

  long long entries = 0;
  record_reader written;
  written.open_for_reading("dir_01.txt");
  while (!written.at_end_of_file())
    if (contains(lower_ascii(written.read_line()), ".htm")) ++entries;
  return entries;
}

namespace {

// The titles of the texts' pages by their names in the page list (the
// converter's text_pages.txt: page name, title).
std::unordered_map<std::string, std::string> page_titles() {
  std::unordered_map<std::string, std::string> titles;
  name_pairs_reader file;
  file.open(text_pages_file_name);
  for (name_pair record; file.next(record);) titles[lower_ascii(record.name)] = std::string(record.shown);
  return titles;
}

}  // namespace

void normalise_pages(int width) {
  record_reader list;
  list.open_for_reading("dir_01.txt");
  long long n = 0;
  // Where the texts are named, page_labels.txt holds every numbered page
  // (work_files/text_names_files.h).
  const bool name_texts = the_run().front_door.name_texts;
  name_pairs_writer labels;
  std::unordered_map<std::string, std::string> titles;
  if (name_texts) {
    titles = page_titles();
    labels.open(page_labels_file_name);
  }
  while (!list.at_end_of_file()) {
    std::string entry = lower_ascii(list.read_line());
    if (!contains(entry, ".htm")) continue;
    // "abc.html" becomes "abc_01.htm", since the stem ends at the first ".htm".
    std::string copy_name = entry.substr(0, entry.find(".htm")) + "_01.htm";
    record_writer copy;
    record_reader source;
    copy.open_for_output(copy_name);
    source.open_for_reading("htm_in\\" + entry);
    while (!source.at_end_of_file())
      if (auto normalised = normalise_line(source.read_line(), the_run().table_flag)) copy.write_line(*normalised);
    copy.close();
    source.close();
    ++n;
    run_shell("copy " + copy_name + " " + page_number_name(n, width) + " > out_null.list");
    if (name_texts) {
      auto title = titles.find(entry);
      // A page without a title, such as f_promote.htm, is listed with an empty title.
      labels.add(page_number_name(n, width), title == titles.end() ? std::string() : title->second);
    }
  }
  list.close();
  if (name_texts) labels.close();
  write_line();
}

void list_and_normalise_pages() {
  normalise_pages(page_number_width(build_page_list()));
  settle_contents_parts();
}

}  // namespace docbase
