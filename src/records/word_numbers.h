#pragma once
// The numbers that the key order gives every word record, kept by the
// record's index in wrd_01.txt until the records are written in reading
// order, and the coded numbers that these work files (and the word sort)
// hold.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <vector>

#include "ground/record_file.h"

namespace docbase {

// A number in width bytes 0x80-0xFF, seven bits each: never a line end or a
// quote, and in byte order as in numeric order.
void append_code(std::string& out, std::uint64_t value, int width);
std::uint64_t read_code(const char* at, int width);

// A record's word (the index its word id is made from), its occurrence
// number, the next page of its word (the page's place among the pages with
// words plus 1; 0 for none) and the last occurrence number of its word on its
// page.
struct word_number {
  std::uint32_t word = 0;
  std::uint32_t occurrence = 0;
  std::uint32_t next_page = 0;
  std::uint32_t last_on_page = 0;
};

// The one way numbers go to disk and come back: a spill file of entries of a
// fixed number of numbers, each number five bytes of code (see append_code),
// an entry a line with CR LF. read_spill gives the entries back in the order
// written and removes the file.
class spill_writer {
 public:
  void open(std::string_view name);
  void add(std::initializer_list<std::uint64_t> numbers);
  void close() { file_.close(); }

 private:
  record_writer file_{std::size_t{1} << 16};
};

inline constexpr int spill_code_width = 5;

// Removes a spill file.
void remove_spill(std::string_view name);

template <std::size_t count, class Take>
void read_spill(std::string_view name, Take&& take) {
  record_reader file;
  file.open_for_reading(name);
  std::array<std::uint64_t, count> numbers;
  while (!file.at_end_of_file()) {
    std::string_view line = file.read_line();
    if (line.size() != count * spill_code_width) continue;
    for (std::size_t i = 0; i < count; ++i)
      numbers[i] = read_code(line.data() + i * spill_code_width, spill_code_width);
    take(numbers);
  }
  file.close();
  remove_spill(name);
}

// Writes the numbers of all records, set in any order, into one spill file per
// chunk of records, word_numbers_[n].txt (n from 1): per entry the record's
// place in its chunk and its four numbers; a record set twice counts as set
// last.
class word_number_writer {
 public:
  word_number_writer(std::uint64_t records, std::size_t chunk);
  void set(std::uint64_t index, const word_number& number);
  // Closes the chunk files.
  void close();

 private:
  std::size_t chunk_;
  std::vector<spill_writer> files_;
};

// Reads the numbers of the chunk files in index order, one chunk in memory at
// a time; each chunk file goes once it is read.
class word_number_reader {
 public:
  explicit word_number_reader(std::size_t chunk);
  // The numbers of the record; zeros for a record never set.
  const word_number& at(std::uint64_t index);

 private:
  void load(std::size_t chunk);

  std::size_t chunk_;
  std::size_t loaded_ = static_cast<std::size_t>(-1);
  std::vector<word_number> numbers_;
};

// Pairs of numbers held in memory up to limit pairs and beyond that in the
// spill file name, given back in the order added.
class spilled_pairs {
 public:
  spilled_pairs(std::string name, std::size_t limit) : name_(std::move(name)), limit_(limit) {}
  void add(std::uint64_t first, std::uint64_t second);
  // Hands every pair to take, in order, and empties the list.
  template <class Take>
  void take_all(Take&& take) {
    if (spilled_) {
      spill_.close();
      read_spill<2>(name_, [&](const std::array<std::uint64_t, 2>& pair) { take(pair[0], pair[1]); });
      spilled_ = false;
    }
    for (const auto& [first, second] : pairs_) take(first, second);
    pairs_.clear();
  }

 private:
  std::string name_;
  std::size_t limit_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs_;
  spill_writer spill_;
  bool spilled_ = false;
};

}  // namespace docbase
