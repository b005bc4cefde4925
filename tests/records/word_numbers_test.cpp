#include "records/word_numbers.h"

#include <algorithm>
#include <cstdint>
#include <filesystem>
#include <random>
#include <vector>

#include "support/temp_folder.h"

namespace docbase {
namespace {

namespace fs = std::filesystem;

class word_numbers_test : public testing::temp_folder_test {};

std::size_t files_here() {
  return static_cast<std::size_t>(std::distance(fs::directory_iterator("."), fs::directory_iterator()));
}

// Numbers set in a shuffled order come back by line, whatever the chunk: one
// line per chunk, a chunk limit that would make more than 64 files, and one
// chunk for all; lines never set read as zeros, and no chunk file is left.
TEST_F(word_numbers_test, numbers_set_in_any_order_come_back_by_line) {
  const std::uint64_t lines = 1000;
  for (std::size_t limit : {std::size_t{1}, std::size_t{7}, std::size_t{5000}}) {
    SCOPED_TRACE(limit);
    std::vector<std::uint64_t> order;
    for (std::uint64_t line = 0; line < lines; line += 3) order.push_back(line);
    std::shuffle(order.begin(), order.end(), std::mt19937(11));
    {
      word_number_writer writer(lines, limit);
      EXPECT_LE(files_here(), 64u);
      for (std::uint64_t line : order) {
        auto n = static_cast<std::uint32_t>(line);
        writer.set(line, {n + 1, n + 2, n + 3, n + 4});
      }
      writer.close();
    }
    word_number_reader reader(lines, limit);
    for (std::uint64_t line = 0; line < lines; ++line) {
      const word_number& number = reader.at(line);
      auto n = static_cast<std::uint32_t>(line);
      if (line % 3 == 0) {
        EXPECT_EQ(number.word, n + 1);
        EXPECT_EQ(number.occurrence, n + 2);
        EXPECT_EQ(number.next_page, n + 3);
        EXPECT_EQ(number.last_on_page, n + 4);
      } else {
        EXPECT_EQ(number.occurrence, 0u) << line;
      }
    }
    EXPECT_EQ(files_here(), 0u);
  }
}

}  // namespace
}  // namespace docbase
