/*
 * Stores a word_number per line of wrd_01.txt in chunk files so that numbers set in any order can
 * be read back by line with one chunk in memory, and holds occurrence pairs in memory until a
 * limit, spilling the rest to a file. Lines must be read in ascending chunk order, because load
 * deletes each chunk file once it has read it.
 */
#include "records/word_numbers.h"

#include <algorithm>

#include "ground/disk.h"

namespace docbase {

namespace {

std::string chunk_name(std::size_t chunk) { return "word_numbers_" + std::to_string(chunk + 1) + ".txt"; }

}  // namespace

std::size_t word_number_chunk(std::uint64_t lines, std::size_t limit) {
  constexpr std::uint64_t most_files = 64;
  // Chunks are at least ceil(lines / 64) lines: 1000 lines with limit 10 give chunks of 16, so 63
  // files.
  return static_cast<std::size_t>(std::max<std::uint64_t>({limit, (lines + most_files - 1) / most_files, 1}));
}

word_number_writer::word_number_writer(std::uint64_t lines, std::size_t limit)
    : chunk_(word_number_chunk(lines, limit)), files_(static_cast<std::size_t>((lines + chunk_ - 1) / chunk_)) {
  for (std::size_t c = 0; c < files_.size(); ++c) files_[c].open(chunk_name(c));
}

void word_number_writer::set(std::uint64_t line, const word_number& number) {
  files_[static_cast<std::size_t>(line / chunk_)].add(
      {line % chunk_, number.word, number.occurrence, number.next_page, number.last_on_page});
}

void word_number_writer::close() {
  for (coded_writer& file : files_) file.close();
}

word_number_reader::word_number_reader(std::uint64_t lines, std::size_t limit)
    : chunk_(word_number_chunk(lines, limit)) {}

const word_number& word_number_reader::at(std::uint64_t line) {
  static const word_number none;
  std::size_t chunk = static_cast<std::size_t>(line / chunk_);
  if (chunk != loaded_) load(chunk);
  std::size_t at = static_cast<std::size_t>(line % chunk_);
  // A line past the last entry read from its chunk, or one never set, yields the all-zero value.
  return at < numbers_.size() ? numbers_[at] : none;
}

void word_number_reader::load(std::size_t chunk) {
  // Room for a whole chunk is set aside once: the memory is taken only as far
  // as the chunk fills it.
  numbers_.clear();
  numbers_.reserve(chunk_);
  coded_reader<5> file;
  file.open(chunk_name(chunk));
  std::array<std::uint64_t, 5> entry;
  while (file.next(entry)) {
    std::size_t at = static_cast<std::size_t>(entry[0]);
    if (at >= chunk_) continue;
    // Growing to the entry's place fills skipped lines with zeros, and a later entry for the same
    // place overwrites the earlier one.
    if (at >= numbers_.size()) numbers_.resize(at + 1);
    numbers_[at] = {static_cast<std::uint32_t>(entry[1]), static_cast<std::uint32_t>(entry[2]),
                    static_cast<std::uint32_t>(entry[3]), static_cast<std::uint32_t>(entry[4])};
  }
  file.close();
  disk::remove(chunk_name(chunk));
  loaded_ = chunk;
}

void spilled_pairs::add(std::uint64_t first, std::uint64_t second) {
  pairs_.emplace_back(first, second);
  // When the limit is reached, every pair held goes to the spill file, which is opened only on the
  // first spill; take_all gives the file's pairs before those still in memory, keeping the order
  // in which they were added.
  if (pairs_.size() < limit_) return;
  if (!spilled_) spill_.open(name_);
  spilled_ = true;
  for (const auto& [a, b] : pairs_) spill_.add({a, b});
  pairs_.clear();
}

void spilled_pairs::end_spill() {
  // Resetting the flag makes the next spill open the file anew.
  disk::remove(name_);
  spilled_ = false;
}

}  // namespace docbase
