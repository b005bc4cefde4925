#include <gtest/gtest.h>

#include <array>
#include <string>
#include <vector>

#include "ground/record_file.h"
#include "support/temp_folder.h"

namespace docbase::testing {
namespace {

class record_reader_test : public temp_folder_test {};

using records = std::vector<std::vector<std::string>>;

// The records of the table as three calls of read_field a record give them.
records by_read_field(const std::string& path) {
  records result;
  record_reader file;
  file.open_for_reading(path);
  while (!file.at_end_of_file()) {
    std::vector<std::string> record;
    for (int k = 0; k < 3; ++k) record.emplace_back(file.read_field());
    result.push_back(record);
  }
  return result;
}

// The same records as read_record gives them, three fields at once.
records by_read_record(const std::string& path) {
  records result;
  record_reader reader;
  reader.open_for_reading(path);
  std::array<std::string_view, 3> fields;
  while (!reader.at_end_of_file()) {
    reader.read_record(fields);
    result.push_back({std::string(fields[0]), std::string(fields[1]), std::string(fields[2])});
  }
  return result;
}

// Plain lines, and lines that read_field reads otherwise than they stand,
// first, in the middle and last: read_record gives read_field's fields. The
// reader takes the file in blocks of 64 KiB; a table of plain lines longer
// than that puts a record across the end of a block.
TEST_F(record_reader_test, read_record_gives_the_fields_of_read_field_whatever_the_lines_hold) {
  const std::string plain = "\"a\",\"b c\",\"d,e\"\r\n";
  std::string many;
  for (int k = 0; k < 5000; ++k) many += plain;
  const std::vector<std::string> awkward = {
      "\"ab\"cd\",\"x\",\"y\"\r\n",   // a quote inside a field
      "\"a\",\"b\"\r\n",              // a field too few
      "\"a\",\"b\",\"c\",\"d\"\r\n",  // a field too many
      " \"a\",\"b\",\"c\"\r\n",       // a blank before a quote
      "\"a\r\",\"b\",\"c\"\r\n",      // a CR inside a field
      "a,b,c\r\n",                    // fields without quotes
      "\r\n",                         // an empty line
  };
  for (const std::string& odd : awkward) {
    SCOPED_TRACE(odd.substr(0, 20));
    for (const std::string& table :
         {odd + plain + plain, plain + odd + plain + plain, plain + plain + odd, many + odd + many + odd}) {
      write_file("table.txt", table);
      EXPECT_EQ(by_read_record("table.txt"), by_read_field("table.txt"));
    }
  }
  // A field longer than a block is given whole, and the records after it
  // stay in step.
  const std::string long_field(70000, 'x');
  write_file("table.txt", "\"a\",\"" + long_field + "\",\"c\"\r\n" + plain);
  EXPECT_EQ(by_read_record("table.txt"), (records{{"a", long_field, "c"}, {"a", "b c", "d,e"}}));
  EXPECT_EQ(by_read_field("table.txt"), (records{{"a", long_field, "c"}, {"a", "b c", "d,e"}}));
  // Line ends of LF alone and a last line without one are plain too.
  write_file("table.txt", "\"a\",\"b\",\"c\"\n\"d\",\"\",\"f\"");
  EXPECT_EQ(by_read_record("table.txt"), (records{{"a", "b", "c"}, {"d", "", "f"}}));
  EXPECT_EQ(by_read_record("missing.txt"), records{});
}

TEST_F(record_reader_test, rewinds_to_the_first_record) {
  write_file("table.txt", "\"a\",\"b\",\"c\"\r\n\"x\"y\",\"z\",\"w\"\r\n");
  record_reader reader;
  reader.open_for_reading("table.txt");
  std::array<std::string_view, 3> fields;
  reader.read_record(fields);
  reader.read_record(fields);
  reader.rewind();
  reader.read_record(fields);
  EXPECT_EQ(fields[0], "a");
}

}  // namespace
}  // namespace docbase::testing
