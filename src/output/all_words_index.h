#pragma once
// The all-words index index.htm: every word of the document base once, with
// a link per group of pages it occurs in, to its entry in that group's
// key-word index page, showing how often it occurs there. Under a page budget
// it is written in parts, index.htm, index_2.htm, ..., by the ranges of word
// ids that index_parts.txt settled (records/index_parts.h); index.htm then
// begins with a link to every part, showing its first and last word.

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace docbase {

// Writes index.htm (and its other parts) from word_groups.txt; prints
// "processed 70%" and, when the words occur three times or more in all,
// "processed 80%".
void write_all_words_index();

// The part of the all-words index that holds a word.
class index_part_files {
 public:
  // Reads index_parts.txt; without it there is one part, index.htm.
  index_part_files();
  // The file name of the part that holds the word id: "index.htm" or
  // "index_[k].htm".
  const std::string& file_of(std::string_view word_id) const;
  // The part, counting from 0, of the word id's index.
  std::size_t part_of(std::uint64_t index) const;
  std::size_t count() const { return names_.size(); }
  const std::string& name(std::size_t part) const { return names_[part]; }
  const std::string& first_word(std::size_t part) const { return first_words_[part]; }
  const std::string& last_word(std::size_t part) const { return last_words_[part]; }

 private:
  std::vector<std::uint64_t> firsts_;
  std::vector<std::string> names_;
  std::vector<std::string> first_words_;
  std::vector<std::string> last_words_;
};

}  // namespace docbase
