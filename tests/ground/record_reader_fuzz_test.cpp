// Random record-like files read by record_reader and, byte by byte, by a small
// reader written here from the rules that the header of record_file.h states
// for read_field and read_line. Every field, every line and every answer of
// at_end_of_file must agree. Seeded, and bounded in time.

#include <gtest/gtest.h>

#include <array>
#include <chrono>
#include <cstddef>
#include <ostream>
#include <random>
#include <string>
#include <string_view>

#include "ground/record_file.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

// The rules as the header states them, over the bytes of the whole file.
class reference_reader {
 public:
  explicit reference_reader(std::string bytes) : bytes_(std::move(bytes)) {}

  bool at_end() const { return at_ == bytes_.size(); }

  // Blanks and tabs are skipped; a quoted field ends at its closing quote
  // (then blanks and tabs are skipped, and one comma or one line end is
  // consumed) or at a line end, which is consumed; an unquoted field ends at
  // a comma or a line end, which is consumed; past the end, an empty field. A
  // line end is an LF, or a CR with an LF after it.
  std::string field() {
    while (at_ < size() && (byte(at_) == ' ' || byte(at_) == '\t')) ++at_;
    if (at_ == size()) return {};
    const bool quoted = byte(at_) == '"';
    if (quoted) ++at_;
    const std::size_t start = at_;
    while (at_ < size()) {
      const std::size_t here = at_;
      if (std::size_t end = line_end_length(here)) {
        at_ += end;
        return bytes_.substr(start, here - start);
      }
      if (quoted && byte(here) == '"') {
        ++at_;
        while (at_ < size() && (byte(at_) == ' ' || byte(at_) == '\t')) ++at_;
        if (at_ < size() && byte(at_) == ',')
          ++at_;
        else
          at_ += line_end_length(at_);
        return bytes_.substr(start, here - start);
      }
      if (!quoted && byte(here) == ',') {
        ++at_;
        return bytes_.substr(start, here - start);
      }
      ++at_;
    }
    return bytes_.substr(start);
  }

  // The next line without its LF, and without a CR just before it or a CR
  // that is the file's last byte; "" past the end.
  std::string line() {
    if (at_end()) return {};
    std::size_t lf = bytes_.find('\n', at_);
    std::string result = bytes_.substr(at_, lf == std::string::npos ? std::string::npos : lf - at_);
    at_ = lf == std::string::npos ? size() : lf + 1;
    if (!result.empty() && result.back() == '\r') result.pop_back();
    return result;
  }

  void rewind() { at_ = 0; }

 private:
  std::size_t size() const { return bytes_.size(); }
  char byte(std::size_t at) const { return bytes_[at]; }
  // The line end that ends a field: 1 for an LF or a CR alone, 2 for a CR
  // LF, 0 for anything else.
  std::size_t line_end_length(std::size_t at) const {
    if (at >= size()) return 0;
    if (byte(at) == '\n') return 1;
    if (byte(at) == '\r') return at + 1 < size() && byte(at + 1) == '\n' ? 2 : 1;
    return 0;
  }

  std::string bytes_;
  std::size_t at_ = 0;
};

// The bytes, with control bytes and quotes made visible, for the messages.
std::string shown(std::string_view bytes, std::size_t longest = 400) {
  std::string result;
  for (char c : bytes.substr(0, longest)) {
    if (c == '\r')
      result += "\\r";
    else if (c == '\n')
      result += "\\n";
    else if (c == '\t')
      result += "\\t";
    else
      result += c;
  }
  if (bytes.size() > longest) result += "...(" + std::to_string(bytes.size()) + " bytes)";
  return result;
}

enum class carriage_returns {
  // CR only ever stands before LF.
  in_line_ends_only,
  // CR also alone: in a field, after a closing quote, as the file's last byte.
  anywhere,
};

// A file of record-like lines: quoted and unquoted fields, blanks and tabs
// around them, commas, quotes inside fields, LF and CR LF line ends, empty
// lines, now and then a field longer than the reader's buffer, and no final
// line end at times.
std::string random_file(std::mt19937& random, std::size_t size_class, carriage_returns crs) {
  auto below = [&](std::size_t n) { return static_cast<std::size_t>(random() % n); };
  auto padding = [&] {
    std::string pad;
    for (std::size_t n = below(3); n > 0; --n) pad += below(2) ? ' ' : '\t';
    return pad;
  };
  auto content = [&](std::size_t longest) {
    static const std::string_view pieces[] = {"a", "word", "x y", "1", "\xc3\xa9", "\"", ",", " ", "\t", "'", ";"};
    std::string text;
    for (std::size_t n = below(longest + 1); n > 0; --n) {
      text += pieces[below(std::size(pieces))];
      if (crs == carriage_returns::anywhere && below(12) == 0) text += '\r';
    }
    return text;
  };
  auto line_end = [&]() -> std::string {
    if (crs == carriage_returns::anywhere && below(8) == 0) return "\r";
    return below(2) ? "\r\n" : "\n";
  };
  std::string file;
  const std::size_t lines = 1 + below(2 + size_class * 3);
  for (std::size_t line = 0; line < lines; ++line) {
    if (below(10) == 0) {
      file += padding() + line_end();
      continue;
    }
    const std::size_t fields = 1 + below(4);
    for (std::size_t f = 0; f < fields; ++f) {
      if (f > 0) file += ',';
      file += padding();
      std::string body = below(40) == 0 ? std::string(70000 + below(100000), 'L') : content(2 + size_class);
      if (below(3) != 0) {
        file += '"' + body;
        if (below(8) != 0) file += '"';  // now and then never closed
      } else {
        file += body;
      }
      file += padding();
    }
    file += line_end();
  }
  if (below(3) == 0) {
    // No final line end, or a lone CR at the very end.
    while (!file.empty() && (file.back() == '\n' || file.back() == '\r')) file.pop_back();
    if (crs == carriage_returns::anywhere && below(2) == 0) file += '\r';
  }
  return file;
}

void PrintTo(carriage_returns crs, std::ostream* out) {
  *out << (crs == carriage_returns::in_line_ends_only ? "CR only before LF" : "lone CRs too");
}

class record_reader_fuzz_test : public temp_folder_test, public ::testing::WithParamInterface<carriage_returns> {};

// One file read with a random mix of read_field, read_line and read_record,
// then rewound and read again by fields. Returns false at the first
// difference, with a message.
::testing::AssertionResult read_alike(const std::string& bytes, std::mt19937& random) {
  write_file("records.txt", bytes);
  record_reader reader;
  reader.open_for_reading("records.txt");
  reference_reader expected(bytes);
  std::string steps;
  auto differs = [&](const std::string& what, std::string_view got, const std::string& wanted) {
    return ::testing::AssertionFailure() << what << " after [" << steps << "]: got \"" << shown(got)
                                         << "\", expected \"" << shown(wanted) << "\"\nfile: \"" << shown(bytes)
                                         << "\"";
  };
  for (int pass = 0; pass < 2; ++pass) {
    for (std::size_t step = 0; step < bytes.size() + 3; ++step) {
      if (reader.at_end_of_file() != expected.at_end())
        return differs("at_end_of_file", reader.at_end_of_file() ? "true" : "false",
                       expected.at_end() ? "true" : "false");
      if (expected.at_end() && step > 0 && random() % 2 == 0) break;
      const unsigned choice = pass == 1 ? 0 : random() % 6;
      if (choice <= 2) {
        steps += "field ";
        std::string wanted = expected.field();
        std::string_view got = reader.read_field();
        if (got != wanted) return differs("read_field", got, wanted);
      } else if (choice <= 4) {
        const bool something_left = !expected.at_end();
        std::string wanted = expected.line();
        if (choice == 3) {
          steps += "line ";
          std::string_view got = reader.read_line();
          if (got != wanted) return differs("read_line", got, wanted);
        } else {
          steps += "line& ";
          std::string got = "left over";
          const bool read = reader.read_line(got);
          if (got != wanted) return differs("read_line into a string", got, wanted);
          if (read != something_left)
            return differs("the answer of read_line into a string", read ? "true" : "false",
                           something_left ? "true" : "false");
        }
      } else {
        steps += "record ";
        std::array<std::string, 3> wanted;
        for (std::string& field : wanted) field = expected.field();
        std::array<std::string_view, 3> got;
        reader.read_record(got);
        for (std::size_t i = 0; i < 3; ++i)
          if (got[i] != wanted[i]) return differs("read_record field " + std::to_string(i), got[i], wanted[i]);
      }
      if (steps.size() > 300) steps.erase(0, steps.size() - 300);
    }
    reader.rewind();
    expected.rewind();
    steps += "| rewind | ";
  }
  return ::testing::AssertionSuccess();
}

TEST_P(record_reader_fuzz_test, reads_every_file_as_the_stated_rules_do) {
  const auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(3);
  for (unsigned seed = 1; seed <= 4000 && std::chrono::steady_clock::now() < deadline; ++seed) {
    std::mt19937 random(seed);
    const std::string bytes = random_file(random, seed / 100, GetParam());
    ::testing::AssertionResult alike = read_alike(bytes, random);
    if (!alike) {
      ADD_FAILURE() << "seed " << seed << ": " << alike.message();
      return;
    }
  }
}

INSTANTIATE_TEST_SUITE_P(line_ends, record_reader_fuzz_test,
                         ::testing::Values(carriage_returns::in_line_ends_only, carriage_returns::anywhere),
                         [](const ::testing::TestParamInfo<carriage_returns>& info) {
                           return info.param == carriage_returns::in_line_ends_only ? std::string("cr_only_before_lf")
                                                                                    : std::string("lone_cr_too");
                         });

}  // namespace
}  // namespace docbase::testing
