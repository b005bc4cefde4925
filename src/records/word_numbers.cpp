#include "records/word_numbers.h"

#include <algorithm>

#include "ground/disk.h"

namespace docbase {

namespace {

std::string chunk_name(std::size_t chunk) { return "word_numbers_" + std::to_string(chunk + 1) + ".txt"; }

}  // namespace

void append_code(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((value >> (7 * i)) & 0x7F));
}

std::uint64_t read_code(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 7) | (static_cast<unsigned char>(at[i]) & 0x7F);
  return value;
}

void spill_writer::open(std::string_view name) { file_.open_for_output(name); }

void spill_writer::add(std::initializer_list<std::uint64_t> numbers) {
  std::string& text = file_.text();
  for (std::uint64_t number : numbers) append_code(text, number, spill_code_width);
  file_.end_line();
}

void remove_spill(std::string_view name) { disk::remove(name); }

word_number_writer::word_number_writer(std::uint64_t records, std::size_t chunk)
    : chunk_(std::max<std::size_t>(chunk, 1)), files_(static_cast<std::size_t>((records + chunk_ - 1) / chunk_)) {
  for (std::size_t c = 0; c < files_.size(); ++c) files_[c].open(chunk_name(c));
}

void word_number_writer::set(std::uint64_t index, const word_number& number) {
  files_[static_cast<std::size_t>(index / chunk_)].add(
      {index % chunk_, number.word, number.occurrence, number.next_page, number.last_on_page});
}

void word_number_writer::close() {
  for (spill_writer& file : files_) file.close();
}

word_number_reader::word_number_reader(std::size_t chunk) : chunk_(std::max<std::size_t>(chunk, 1)) {}

const word_number& word_number_reader::at(std::uint64_t index) {
  static const word_number none;
  std::size_t chunk = static_cast<std::size_t>(index / chunk_);
  if (chunk != loaded_) load(chunk);
  std::size_t at = static_cast<std::size_t>(index % chunk_);
  return at < numbers_.size() ? numbers_[at] : none;
}

void word_number_reader::load(std::size_t chunk) {
  // Room for a whole chunk is set aside once: the memory is taken only as far
  // as the chunk fills it.
  numbers_.clear();
  numbers_.reserve(chunk_);
  read_spill<5>(chunk_name(chunk), [&](const std::array<std::uint64_t, 5>& entry) {
    std::size_t at = static_cast<std::size_t>(entry[0]);
    if (at >= chunk_) return;
    if (at >= numbers_.size()) numbers_.resize(at + 1);
    numbers_[at] = {static_cast<std::uint32_t>(entry[1]), static_cast<std::uint32_t>(entry[2]),
                    static_cast<std::uint32_t>(entry[3]), static_cast<std::uint32_t>(entry[4])};
  });
  loaded_ = chunk;
}

void spilled_pairs::add(std::uint64_t first, std::uint64_t second) {
  pairs_.emplace_back(first, second);
  if (pairs_.size() < limit_) return;
  if (!spilled_) spill_.open(name_);
  spilled_ = true;
  for (const auto& [a, b] : pairs_) spill_.add({a, b});
  pairs_.clear();
}

}  // namespace docbase
