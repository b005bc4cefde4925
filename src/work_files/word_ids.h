#pragma once
// A word's id, as the work files carry it and the pages link to it: "id" and
// the word's index (the place of its first record in key order), zero-padded
// to eight digits (more digits written whole).

#include <cstdint>
#include <string>
#include <string_view>

namespace docbase {

std::string make_word_id(std::uint64_t index);
void append_word_id(std::string& out, std::uint64_t index);
// The index a word id holds (0 for a text too short to be one).
std::uint64_t word_id_index(std::string_view word_id);

}  // namespace docbase
