#pragma once
// Upper bounds of the bytes the pages of the document base are made of, for
// the page budget (run_values: front_door.max_page_size). The stages that
// split texts into parts, close groups and cut the all-words index into parts
// estimate with these before any output page is written, so that every page
// comes out within the budget.
//
// Where a bound takes a name or a number that is not known yet, it takes the
// widest it can be: a page name of 17 bytes (page_, eight digits, .htm), a
// word id of 12 (id and ten digits), an occurrence number, a count or a group
// number of ten digits, the name of a part of the all-words index of 20
// (index_, ten digits, .htm), the name of a part of the contents page of 25
// (files_list_, ten digits, .htm). Every line counts its CR LF.

#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

namespace docbase::page_bound {

inline constexpr std::size_t page_name = 17;
inline constexpr std::size_t word_id = 12;
inline constexpr std::size_t number = 10;
inline constexpr std::size_t index_name = 20;
inline constexpr std::size_t contents_name = 25;

// The budget of the run; 0 for none.
std::uint64_t budget();

// The bytes that the name of a text's part adds to the text's page name
// (".p" and the part's number, of at most eight digits, as the pages are
// numbered): 10 with a budget, 0 without one, which leaves every text whole.
std::size_t part_suffix_room();

// A text line in a reading page: the line of the page with "<br>" and an
// "&nbsp;" per leading blank in front of it (bytes counts the line without
// them). Lines with words are written in pieces: see reading_word.
std::size_t reading_line(std::size_t bytes, std::size_t leading_blanks);
// What a word occurrence adds to its line in a reading page: its target (the
// word's own bytes are already counted in the line), its hidden navigation
// and the line end of one more piece.
std::size_t reading_word();
// The rest of a reading page: the frame of the text page with its title, and
// the navigation at top and bottom.
std::size_t reading_frame(std::size_t title_bytes);

// The entry of a word on a page in a key-word index page, a share of the
// promotional blocks between entries included.
std::size_t key_word_entry(std::size_t word_bytes, std::size_t page_name_bytes);
// The rest of a key-word index page.
std::size_t key_word_frame();

// The word line and link block of a text line with words words of word_bytes
// bytes in all, the first of first_word_bytes, in the word search page.
std::size_t search_line(std::size_t words, std::size_t word_bytes, std::size_t first_word_bytes,
                        std::size_t page_name_bytes);
// The rest of a word search page.
std::size_t search_frame();

// The entry line of a word in one group in the all-words index, exactly:
// word_id_bytes and the digits of the group and of the count.
std::size_t all_words_entry(std::size_t word_id_bytes, std::size_t group_digits, std::size_t count_digits);
// A word's own line (and the "<br>" line before every word but the first).
std::size_t all_words_word(std::size_t word_bytes);
// The rest of a part of the all-words index, its list of parts aside.
std::size_t all_words_frame();
// The line of a part in the list of parts that begins index.htm.
std::size_t all_words_part_line(std::size_t first_word_bytes, std::size_t last_word_bytes);

// A page's line in the contents page: the page's name of page_name_bytes and
// the name of its text and part of label_bytes.
std::size_t contents_entry(std::size_t page_name_bytes, std::size_t label_bytes);
// The rest of a part of the contents page, its list of parts aside.
std::size_t contents_frame();
// The line of a part in the list of parts that begins files_list.htm, which
// names the part's first and last page by their labels.
std::size_t contents_part_line(std::size_t first_label_bytes, std::size_t last_label_bytes);

// The parts of a page that begins with a line per part (the all-words index,
// the contents page): cut(reserve) cuts them with reserve bytes kept in the
// first part, list_bytes(parts) is what their lines take. Cuts again with
// room for the lines until the parts stay as they are.
template <typename Cut, typename ListBytes>
auto cut_with_room_for_the_list(Cut cut, ListBytes list_bytes) -> decltype(cut(std::uint64_t{0})) {
  auto parts = cut(std::uint64_t{0});
  for (int round = 0; round < 8 && parts.size() > 1; ++round) {
    const std::uint64_t reserve = list_bytes(parts);
    parts = cut(reserve);
    if (list_bytes(parts) <= reserve) break;
  }
  return parts;
}

// The number of decimal digits of value.
std::size_t digits(std::uint64_t value);

// The length of a word as the length rule of word extraction takes it: bytes,
// except that with escaped markup "&amp;", "&lt;" and "&gt;" count as the one
// character each stands for.
std::size_t word_length(std::string_view word);

// "2.0 MiB", "256.0 KiB", "930 bytes": a size as the run shows it.
std::string size_text(std::uint64_t bytes);

}  // namespace docbase::page_bound
