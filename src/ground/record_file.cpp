/*
 * Reads and writes text files through a buffer. record_reader loads the file in chunks and hands
 * back quoted or unquoted comma-separated fields and whole lines as views into its buffer; hold_
 * marks the first byte of the field or line being read, so that fill_more keeps those bytes when
 * it slides the buffer and grows it for long ones. record_writer collects lines and records in
 * text_ and writes them once flush_size_ is reached; written_ counts the bytes flushed and
 * line_begin_ where the current line began, for padding numbers into zones.
 */
#include "ground/record_file.h"

#include <cstring>
#include <utility>

#include "ground/bytes.h"

namespace docbase {

namespace {

// The buffer starts at 64 KiB and doubles only when one held field or line fills it.
constexpr std::size_t read_size = std::size_t{1} << 16;

// The bytes that end a field: a line end, and the closing quote of a quoted
// field or the comma after an unquoted one.
struct field_ends {
  // One lookup per byte tells whether it ends the field, for quoted and for unquoted fields.
  bool quoted[256] = {};
  bool unquoted[256] = {};
  constexpr field_ends() {
    for (unsigned char c : {'\n', '\r'}) quoted[c] = unquoted[c] = true;
    quoted[static_cast<unsigned char>('"')] = true;
    unquoted[static_cast<unsigned char>(',')] = true;
  }
};
constexpr field_ends ends_of_field;

}  // namespace

void record_reader::open_for_reading(std::string_view path) {
  close();
  disk::check_faults();
  // If the open fails, length_at_open_ stays 0 from close, so every read finds the end of the file
  // at once.
  if (file_.open(path) != 0) return;
  // Only the bytes present at open are read; anything appended later is not.
  length_at_open_ = file_.size();
}

void record_reader::close() {
  file_.close();
  buffer_.clear();
  position_ = fill_ = 0;
  hold_ = none;
  read_so_far_ = length_at_open_ = 0;
}

void record_reader::rewind() {
  if (!file_.is_open()) return;
  file_.rewind();
  position_ = fill_ = 0;
  hold_ = none;
  read_so_far_ = 0;
}

bool record_reader::fill_more() {
  if (!file_.is_open() || read_so_far_ >= length_at_open_) return false;
  // The bytes still wanted move to the front, and the buffer grows when they
  // fill it, so that a field or line of any length stands in one piece.
  std::size_t keep = hold_ != none ? hold_ : position_;
  // For example, with 65536 bytes filled, position 60000 and nothing held, the last 5536 bytes
  // move to the front and position becomes 0.
  if (keep > 0) {
    std::memmove(buffer_.data(), buffer_.data() + keep, fill_ - keep);
    fill_ -= keep;
    position_ -= keep;
    // The held bytes now begin the buffer; offsets kept relative to hold_ stay valid.
    if (hold_ != none) hold_ = 0;
  }
  if (buffer_.size() < read_size) buffer_.resize(read_size);
  // A full buffer with nothing to drop means one field or line fills it, so it doubles.
  if (fill_ == buffer_.size()) buffer_.resize(buffer_.size() * 2);
  std::uint64_t wanted = std::min<std::uint64_t>(buffer_.size() - fill_, length_at_open_ - read_so_far_);
  long long count = file_.read(buffer_.data() + fill_, static_cast<std::size_t>(wanted));
  // A negative count carries the system's error number.
  if (count < 0) throw disk_fault{"read", file_.path(), static_cast<int>(-count)};
  if (count == 0) {
    // The file shrank since it was opened, or could not be read on: it ends
    // here rather than wait for bytes that will never come.
    length_at_open_ = read_so_far_;
    return false;
  }
  fill_ += static_cast<std::size_t>(count);
  read_so_far_ += static_cast<std::uint64_t>(count);
  return true;
}

// Returns the next byte without consuming it, or -1 at the end of the file.
int record_reader::peek() {
  if (position_ == fill_ && !fill_more()) return -1;
  return static_cast<unsigned char>(buffer_[position_]);
}

void record_reader::skip_line_end_after_cr() {
  if (peek() == '\n') ++position_;
}

// After a closing quote: blanks and tabs are skipped, then one comma or one
// line end is consumed; any other byte is left to begin the next field.
void record_reader::after_closing_quote() {
  // Mostly a comma or a line end follows at once.
  if (position_ < fill_ && (buffer_[position_] == ',' || buffer_[position_] == '\n')) {
    ++position_;
    return;
  }
  int byte = peek();
  while (byte == ' ' || byte == '\t') {
    ++position_;
    byte = peek();
  }
  if (byte == ',' || byte == '\n') {
    ++position_;
  } else if (byte == '\r') {
    ++position_;
    skip_line_end_after_cr();
  }
}

std::pair<std::size_t, std::size_t> record_reader::read_field_held() {
  int byte = peek();
  while (byte == ' ' || byte == '\t') {
    ++position_;
    byte = peek();
  }
  // At the end of the file the field is empty.
  if (byte < 0) return {position_ - hold_, 0};
  const bool quoted = byte == '"';
  if (quoted) ++position_;
  // The start is kept relative to hold_, because fill_more may move the held bytes to the front.
  const std::size_t start = position_ - hold_;
  const bool* const ends = quoted ? ends_of_field.quoted : ends_of_field.unquoted;
  while (true) {
    if (position_ == fill_ && !fill_more()) return {start, position_ - hold_ - start};
    const char* at = buffer_.data() + position_;
    const char* const end = buffer_.data() + fill_;
    while (at < end && !ends[static_cast<unsigned char>(*at)]) ++at;
    position_ = static_cast<std::size_t>(at - buffer_.data());
    // No end byte was buffered: more is read and the scan goes on from where it stopped.
    if (at == end) continue;
    const char c = *at;
    // The field excludes the byte that ends it; for a quoted field it excludes both quotes.
    std::pair<std::size_t, std::size_t> field{start, position_ - hold_ - start};
    ++position_;
    if (c == '\r') {
      skip_line_end_after_cr();
    } else if (c == '"') {
      after_closing_quote();
    }
    return field;
  }
}

std::string_view record_reader::read_field() {
  // Marks the field's first byte, so that refills keep it in the buffer.
  hold_ = position_;
  auto [start, length] = read_field_held();
  // The view points into buffer_ and is valid only until the next read, which may move or grow the
  // buffer.
  std::string_view field = std::string_view(buffer_).substr(hold_ + start, length);
  hold_ = none;
  return field;
}

std::string_view record_reader::read_line() {
  if (at_end_of_file()) return {};
  hold_ = position_;
  std::size_t searched = position_;
  while (true) {
    // The search starts where the last one stopped, so bytes already searched are not scanned
    // again after a refill.
    const void* found = std::memchr(buffer_.data() + searched, '\n', fill_ - searched);
    if (found != nullptr) {
      std::size_t end = static_cast<std::size_t>(static_cast<const char*>(found) - buffer_.data());
      std::string_view line(buffer_.data() + hold_, end - hold_);
      position_ = end + 1;
      hold_ = none;
      if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
      return line;
    }
    // The part searched is remembered relative to hold_, because fill_more moves the held bytes to
    // offset 0.
    std::size_t searched_from_hold = fill_ - hold_;
    if (!fill_more()) break;
    searched = hold_ + searched_from_hold;
  }
  // The last line of a file without a final line end is returned whole.
  std::string_view line(buffer_.data() + hold_, fill_ - hold_);
  position_ = fill_;
  hold_ = none;
  if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
  return line;
}

// Copies the line, so it outlives the next read; returns false only at the end of the file.
bool record_reader::read_line(std::string& line) {
  if (at_end_of_file()) {
    line.clear();
    return false;
  }
  line.assign(read_line());
  return true;
}

record_writer::~record_writer() {
  // A destructor must not throw, so a failure to write is handed to disk::keep_fault.
  try {
    close();
  } catch (const disk_fault& fault) {
    disk::keep_fault(fault);
  }
}

// flush_size_ is taken first, because the move assignment below flushes this writer's own text
// before taking the other's.
record_writer::record_writer(record_writer&& other) noexcept : flush_size_(other.flush_size_) {
  *this = std::move(other);
}

record_writer& record_writer::operator=(record_writer&& other) noexcept {
  if (this != &other) {
    // This writer's own file is closed, and its text written, before it takes over the other's.
    try {
      close();
    } catch (const disk_fault& fault) {
      disk::keep_fault(fault);
    }
    flush_size_ = other.flush_size_;
    file_ = std::move(other.file_);
    text_ = std::move(other.text_);
    written_ = other.written_;
    line_begin_ = other.line_begin_;
    // The other's text is cleared, so its buffered lines are not written a second time.
    other.text_.clear();
  }
  return *this;
}

void record_writer::open(std::string_view path, disk::write_mode mode) {
  // A nonzero error number from the open becomes a disk fault naming the path.
  if (int error = open_if_possible(path, mode)) throw disk_fault{"write", std::string(path), error};
}

int record_writer::open_if_possible(std::string_view path, disk::write_mode mode) {
  close();
  // The counts start anew for each file, so zones are measured from the new file's start.
  written_ = line_begin_ = 0;
  return file_.open(path, mode);
}

void record_writer::open_for_output(std::string_view path) { open(path, disk::write_mode::anew); }

void record_writer::open_for_append(std::string_view path) { open(path, disk::write_mode::append); }

void record_writer::close() {
  // With no file open, the buffered text is dropped.
  if (!file_.is_open()) {
    text_.clear();
    return;
  }
  flush();
  file_.close();
}

void record_writer::flush() {
  if (text_.empty()) return;
  // written_ grows even when no file is open, so the zone count stays consistent.
  if (file_.is_open()) file_.write(text_.data(), text_.size());
  written_ += text_.size();
  text_.clear();
}

void append_record(std::string& out, std::initializer_list<std::string_view> fields) {
  // The record's bytes are put in place at once: its size is known.
  std::size_t size = 0;
  for (std::string_view field : fields) size += field.size() + 2;
  if (fields.size() > 1) size += fields.size() - 1;
  const std::size_t start = out.size();
  out.resize(start + size);
  char* at = out.data() + start;
  bool first = true;
  for (std::string_view field : fields) {
    if (!first) *at++ = ',';
    first = false;
    *at++ = '"';
    // The copy is skipped for an empty field, whose data pointer may be null.
    if (!field.empty()) std::memcpy(at, field.data(), field.size());
    at += field.size();
    *at++ = '"';
  }
}

void record_writer::write_record(std::initializer_list<std::string_view> fields) {
  append_record(text_, fields);
  text_ += "\r\n";
  // line_begin_ is the offset in the whole file where the next line begins, flushed bytes
  // included.
  line_begin_ = written_ + text_.size();
  if (text_.size() >= flush_size_) flush();
}

void record_writer::write_number(long long value, number_end end) {
  if (end == number_end::line_end) {
    append_number(text_, value);
    write_line();
    return;
  }
  append_number(text_, value);
  // The number is padded with blanks up to the next zone, measured from the start of its line.
  text_.append(blanks_to_next_zone(written_ + text_.size() - line_begin_), ' ');
  if (text_.size() >= flush_size_) flush();
}

}  // namespace docbase
