#pragma once
// The numbers that the key order gives every word record, kept by the
// record's line in wrd_01.txt until they are needed in reading order, and the
// occurrences of one word on one page, held until its next page is known.

#include <array>
#include <cstddef>
#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ground/coded_file.h"

namespace docbase {

// A record's word (the index its word id is made from), its occurrence
// number, the next page of its word (the page's place among the pages with
// words plus 1; 0 for none) and the last occurrence number of its word on its
// page. All zeros for a line of wrd_01.txt that is no word.
struct word_number {
  std::uint32_t word = 0;
  std::uint32_t occurrence = 0;
  std::uint32_t next_page = 0;
  std::uint32_t last_on_page = 0;
};

// The lines per chunk for the numbers of lines 0 to lines - 1: limit, or more
// where that would make more than 64 chunk files (all of them are open while
// the numbers are written). Small chunks are read fast: the numbers come in
// key order, and a chunk's table that fits the processor's cache takes them
// at their places quickly.
std::size_t word_number_chunk(std::uint64_t lines, std::size_t limit);

// Writes the numbers, set in any order by line, into one coded file per chunk
// of lines, word_numbers_[n].txt (n from 1): per entry the line's place in
// its chunk and its four numbers; a line set twice counts as set last.
class word_number_writer {
 public:
  // Lines below lines, in chunks of word_number_chunk(lines, limit).
  word_number_writer(std::uint64_t lines, std::size_t limit);
  void set(std::uint64_t line, const word_number& number);
  // Closes the chunk files.
  void close();

 private:
  std::size_t chunk_;
  std::vector<coded_writer> files_;
};

// Reads the numbers of the chunk files in line order, one chunk in memory at
// a time; each chunk file goes once it is read.
class word_number_reader {
 public:
  // The lines and limit given to the writer.
  word_number_reader(std::uint64_t lines, std::size_t limit);
  // The numbers of the line.
  const word_number& at(std::uint64_t line);

 private:
  void load(std::size_t chunk);

  std::size_t chunk_;
  std::size_t loaded_ = static_cast<std::size_t>(-1);
  std::vector<word_number> numbers_;
};

// Pairs of numbers held in memory up to limit pairs and beyond that in the
// coded file name, given back in the order added.
class spilled_pairs {
 public:
  spilled_pairs(std::string name, std::size_t limit) : name_(std::move(name)), limit_(limit) {}
  void add(std::uint64_t first, std::uint64_t second);
  // Hands every pair to take, in order, and empties the list.
  template <class Take>
  void take_all(Take&& take) {
    if (spilled_) {
      spill_.close();
      coded_reader<2> spilled;
      spilled.open(name_);
      std::array<std::uint64_t, 2> pair;
      while (spilled.next(pair)) take(pair[0], pair[1]);
      spilled.close();
      end_spill();
    }
    for (const auto& [first, second] : pairs_) take(first, second);
    pairs_.clear();
  }

 private:
  void end_spill();

  std::string name_;
  std::size_t limit_;
  std::vector<std::pair<std::uint64_t, std::uint64_t>> pairs_;
  coded_writer spill_;
  bool spilled_ = false;
};

}  // namespace docbase
