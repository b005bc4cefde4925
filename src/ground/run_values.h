#pragma once
// The values a run carries from stage to stage. The driver holds them for the
// length of one run; each is set by one stage and read by later ones.

#include <cstddef>
#include <cstdint>
#include <string>

namespace docbase {

// The maker's web sites and the search engine; fixed for every build.
inline constexpr const char* maker_address_1 = "https://www.example.org";
inline constexpr const char* maker_address_2 = "https://www.example.net";
inline constexpr const char* search_base = "https://www.google.com";

// How much the stages hold in memory before they go to disk. Tests make them
// small, so that a small input takes the roads of a large one.
struct run_limits {
  // The external merge sort of record files: lines per run, runs per merge.
  std::size_t sort_run_lines = 2000;
  std::size_t sort_fan_in = 50;
  // The bytes of lines that the word-key sort and the interpreter's sort hold
  // in memory per run.
  std::size_t sort_run_bytes = std::size_t{32} << 20;
  // The word numbers of this many records are held in memory at once (more
  // where that would make more than 64 chunk files).
  std::size_t word_number_chunk = std::size_t{1} << 17;
  // The occurrences of one word on one page held before they go to disk.
  std::size_t page_run_entries = std::size_t{1} << 20;
};

// The local date and time as the pages show them.
struct clock_reading {
  int year = 0;
  int month = 0;
  int day = 0;
  int hour = 0;
  int minute = 0;
  int second = 0;
};

// The front door's settings of a run: it runs the same stages, but answers the
// questions itself where the user said so, and no screen waits for a key.
struct front_door_settings {
  bool active = false;
  // Every consent and continue question is answered "1".
  bool yes = false;
  // The target site, given on the command line instead of typed.
  std::string target_site;
  // The most bytes a page of the document base may have (estimated from above
  // before the output stage); 0 for no budget. With a budget, texts are taken
  // in as parts, groups close before their pages would pass it, and the
  // all-words index is written in parts.
  std::uint64_t max_page_size = 0;
  // The texts' "&", "<" and ">" reach the pages as entities and their tabs as
  // blanks; an entity counts as one character in the length of a word.
  bool escape_markup = false;
  // The page titles and the contents page name each page's text (and part),
  // and the contents page lists every page, with words or without.
  bool name_texts = false;
};

struct run_values {
  // The path by which the program was started; only ever printed.
  std::string start_path;
  std::string program_name;
  std::string program_file_name;
  std::string site_name;
  std::string program_site;
  std::string target_site;
  long long input_file_count = 0;
  std::string code_page;
  std::string font_color;
  std::string font_size;
  int find_word = 0;
  int group_count = 0;

  // Set by word extraction when a line ends inside a tag; it lives for the
  // whole run, so that the lines that follow, on the same page or the next,
  // stay out of the scan until one holds a ">".
  bool open_tag_flag = false;
  // Set by page normalisation inside a table opened with attributes; a page
  // that ends inside a table leaves it set for the first lines of the next.
  bool table_flag = false;
  // Entries of the key-word index pages written since the last promotional
  // block, counted over all groups of the run.
  int key_word_entry_count = 0;

  run_limits limits;
  front_door_settings front_door;
  // The clock of the date and time lines; the local clock when null. Tests
  // fix it.
  clock_reading (*clock)() = nullptr;
};

// The values of the run in progress.
run_values& the_run();

}  // namespace docbase
