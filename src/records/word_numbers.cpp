#include "records/word_numbers.h"

#include <algorithm>

#include "ground/disk.h"

namespace docbase {

namespace {

constexpr int code_width = 5;
constexpr std::size_t chunk_line_size = 5 * code_width;

std::string chunk_name(std::size_t chunk) { return "word_numbers_" + std::to_string(chunk + 1) + ".txt"; }

std::size_t chunk_count(std::uint64_t records, std::size_t chunk) {
  return static_cast<std::size_t>((records + chunk - 1) / chunk);
}

}  // namespace

void append_code(std::string& out, std::uint64_t value, int width) {
  for (int i = width - 1; i >= 0; --i) out += static_cast<char>(0x80 | ((value >> (7 * i)) & 0x7F));
}

std::uint64_t read_code(const char* at, int width) {
  std::uint64_t value = 0;
  for (int i = 0; i < width; ++i) value = (value << 7) | (static_cast<unsigned char>(at[i]) & 0x7F);
  return value;
}

word_number_writer::word_number_writer(std::uint64_t records, std::size_t chunk)
    : chunk_(std::max<std::size_t>(chunk, 1)) {
  std::size_t chunks = chunk_count(records, chunk_);
  files_.reserve(chunks);
  for (std::size_t c = 0; c < chunks; ++c) {
    files_.emplace_back(std::size_t{1} << 16);
    files_.back().open_for_output(chunk_name(c));
  }
}

void word_number_writer::set(std::uint64_t index, const word_number& number) {
  record_writer& file = files_[static_cast<std::size_t>(index / chunk_)];
  std::string& text = file.text();
  append_code(text, index % chunk_, code_width);
  append_code(text, number.word, code_width);
  append_code(text, number.occurrence, code_width);
  append_code(text, number.next_page, code_width);
  append_code(text, number.last_on_page, code_width);
  file.end_line();
}

void word_number_writer::close() {
  for (record_writer& file : files_) file.close();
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
  numbers_.clear();
  record_reader file;
  file.open_for_reading(chunk_name(chunk));
  while (!file.at_end_of_file()) {
    std::string_view line = file.read_line();
    if (line.size() != chunk_line_size) continue;
    std::size_t at = static_cast<std::size_t>(read_code(line.data(), code_width));
    if (at >= chunk_) continue;
    if (at >= numbers_.size()) numbers_.resize(std::min(chunk_, std::max(at + 1, 2 * numbers_.size())));
    const char* codes = line.data() + code_width;
    numbers_[at] = {static_cast<std::uint32_t>(read_code(codes, code_width)),
                    static_cast<std::uint32_t>(read_code(codes + code_width, code_width)),
                    static_cast<std::uint32_t>(read_code(codes + 2 * code_width, code_width)),
                    static_cast<std::uint32_t>(read_code(codes + 3 * code_width, code_width))};
  }
  file.close();
  disk::remove(chunk_name(chunk));
  loaded_ = chunk;
}

void spilled_pairs::add(std::uint64_t first, std::uint64_t second) {
  pairs_.emplace_back(first, second);
  if (pairs_.size() < limit_) return;
  if (!spilled_) spill_.open_for_output(name_);
  spilled_ = true;
  for (const auto& [a, b] : pairs_) {
    append_code(spill_.text(), a, code_width);
    append_code(spill_.text(), b, code_width);
    spill_.end_line();
  }
  pairs_.clear();
}

void spilled_pairs::end_spill() {
  disk::remove(name_);
  spilled_ = false;
}

}  // namespace docbase
