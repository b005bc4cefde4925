#pragma once
// Record files and line files: the one reader and the one writer of every file
// the program writes itself (record files, line files, pages, sort runs).
//
// A record is one line: each field in double quotes, commas between fields,
// CR LF after the last field, no escaping. A line file holds one value per
// line, each followed by CR LF. Reading follows fixed rules (read_field,
// read_line) that every stage depends on, awkward content included.
//
// Reading never fails loudly on a missing file: a file that cannot be opened
// reads as empty. A read error on a file that was opened ends the run as a
// disk_fault. Writing goes through a large buffer; a file that cannot be made
// or written ends the run as a disk_fault.

#include <array>
#include <cstddef>
#include <cstdint>
#include <initializer_list>
#include <string>
#include <string_view>
#include <utility>

#include "ground/disk.h"

namespace docbase {

enum class number_end { line_end, zone };

// A record without its line end: each field in double quotes, commas between
// them (what record_writer::write_record writes before CR LF).
void append_record(std::string& out, std::initializer_list<std::string_view> fields);

class record_reader {
 public:
  record_reader() = default;
  record_reader(const record_reader&) = delete;
  record_reader& operator=(const record_reader&) = delete;
  record_reader(record_reader&&) = default;
  record_reader& operator=(record_reader&&) = default;

  // Paths are in the program's own form (backslashes, any letter case). A file
  // that cannot be opened (missing, not a regular file) reads as empty.
  void open_for_reading(std::string_view path);
  void close();
  bool is_open() const { return file_.is_open(); }

  // True once every byte the file held when it was opened has been consumed.
  bool at_end_of_file() const { return position_ == fill_ && read_so_far_ >= length_at_open_; }

  // The next field, as a view that stays valid until the next read:
  // - blanks and tabs before it are skipped;
  // - a quoted field ends at its closing quote (then blanks and tabs are
  //   skipped, and one comma or one line end is consumed; any other byte
  //   begins the next field), or at a line end, which is consumed;
  // - an unquoted field ends at a comma or a line end, which is consumed;
  //   blanks and tabs in it and at its end stay;
  // - a line end is an LF, or a CR (with the LF directly after it, if any):
  //   a field never holds a CR, whether or not an LF follows it;
  // - past the end of the file, an empty field.
  // A field may be of any length.
  std::string_view read_field();
  // The next count fields at once; every view stays valid until the next read.
  template <std::size_t count>
  void read_record(std::array<std::string_view, count>& fields) {
    hold_ = position_;
    std::array<std::pair<std::size_t, std::size_t>, count> places;
    for (auto& place : places) place = read_field_held();
    for (std::size_t i = 0; i < count; ++i)
      fields[i] = std::string_view(buffer_).substr(hold_ + places[i].first, places[i].second);
    hold_ = none;
  }
  // The next line without its LF (and a CR just before it, or a CR that is
  // the file's last byte); a view valid until the next read, "" past the end.
  std::string_view read_line();
  // The same copied into line; false (and line empty) when nothing was left.
  bool read_line(std::string& line);
  void rewind();

 private:
  static constexpr std::size_t none = static_cast<std::size_t>(-1);

  // Makes at least one more byte available after position_, keeping the bytes
  // from the held place (or position_) on; false at the end of the file.
  bool fill_more();
  int peek();
  // The next field as its place in the buffer: its first byte counted from
  // the held place, and its length.
  std::pair<std::size_t, std::size_t> read_field_held();
  void after_closing_quote();
  void skip_line_end_after_cr();

  disk::reading_file file_;
  std::string buffer_;
  std::size_t position_ = 0;
  std::size_t fill_ = 0;
  std::size_t hold_ = none;
  std::uint64_t read_so_far_ = 0;
  std::uint64_t length_at_open_ = 0;
};

class record_writer {
 public:
  // Gathers up to flush_size bytes before they go to the file.
  explicit record_writer(std::size_t flush_size = std::size_t{1} << 20) : flush_size_(flush_size) {}
  ~record_writer();
  record_writer(const record_writer&) = delete;
  record_writer& operator=(const record_writer&) = delete;
  record_writer(record_writer&& other) noexcept;
  record_writer& operator=(record_writer&& other) noexcept;

  // Creates the file or writes it anew; throws disk_fault when it cannot be
  // made (a folder on the way missing included).
  void open_for_output(std::string_view path);
  // Opens the file to write after its content; creates it when missing.
  void open_for_append(std::string_view path);
  // The same, but 0, or the error number and the writer closed when path
  // names no place for a file (a folder, or a folder on the way missing).
  // A disk that refuses the file still throws disk_fault.
  int open_if_possible(std::string_view path, disk::write_mode mode);
  // The open file is a page of the finished document base (see
  // disk::writing_file::mark_finished_page).
  void mark_finished_page() { file_.mark_finished_page(); }
  // Writes what is gathered and closes; throws disk_fault when that fails.
  void close();
  bool is_open() const { return file_.is_open(); }

  // The pieces one after another, without a line end. A piece is a string, a
  // string view or a string literal.
  template <typename... Pieces>
  void write_text(const Pieces&... pieces) {
    (put(pieces), ...);
    if (text_.size() >= flush_size_) flush();
  }
  // The pieces one after another, then CR LF.
  template <typename... Pieces>
  void write_line(const Pieces&... pieces) {
    write_text(pieces..., "\r\n");
    line_begin_ = written_ + text_.size();
  }
  // Each field in double quotes, commas between them, then CR LF.
  void write_record(std::initializer_list<std::string_view> fields);
  // The integer (a blank before it when zero or positive, a minus sign when
  // negative), then CR LF, or blanks up to the next multiple of 14 columns.
  void write_number(long long value, number_end end);

  // The text gathered for the file, for writers that build a line in place;
  // end_line adds its line end.
  std::string& text() { return text_; }
  void end_line() { write_line(); }

 private:
  void open(std::string_view path, disk::write_mode mode);
  template <std::size_t size>
  void put(const char (&literal)[size]) {
    text_.append(literal, size - 1);
  }
  void put(std::string_view piece) { text_.append(piece); }
  void flush();

  std::size_t flush_size_;
  disk::writing_file file_;
  std::string text_;
  // Bytes handed to the file, and where the line being written began among
  // all the bytes (for the print zones of write_number).
  std::uint64_t written_ = 0;
  std::uint64_t line_begin_ = 0;
};

}  // namespace docbase
