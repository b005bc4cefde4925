#include "ground/console.h"

#include <iostream>

#include "ground/bytes.h"

namespace docbase {

namespace {

// What the console holds between calls: the cursor's column, whether the
// stages' lines are kept from the screen, the last message among them, and the
// front door's progress.
struct console_state {
  int column = 1;
  bool quiet = false;
  std::string line;
  std::string last_message;
  std::string stage;
  int percent = 0;
  bool progress_open = false;
};

console_state& state() {
  static console_state console;
  return console;
}

// A line that says something: more than blanks, dashes and equals signs.
bool is_message(std::string_view line) { return line.find_first_not_of(" -=") != std::string_view::npos; }

void put(std::string_view text) {
  console_state& console = state();
  std::size_t last_line_end = text.rfind('\n');
  console.column = last_line_end == std::string_view::npos ? console.column + static_cast<int>(text.size())
                                                           : static_cast<int>(text.size() - last_line_end);
  if (!console.quiet) {
    std::cout.write(text.data(), static_cast<std::streamsize>(text.size()));
    return;
  }
  for (char c : text) {
    if (c != '\n') {
      console.line += c;
      continue;
    }
    if (is_message(console.line)) console.last_message = console.line;
    console.line.clear();
  }
}

// On a terminal the progress line is written over; elsewhere a plain line
// stands for each stage, once the words are being indexed.
void show_progress() {
  console_state& console = state();
  std::string text = "docbase: " + std::to_string(console.percent) + "% " + console.stage;
  if (output_is_terminal()) {
    std::cout << "\r\x1b[K" << text << std::flush;
    console.progress_open = true;
  } else if (console.percent > 0) {
    std::cout << text << std::endl;
  }
  if (output_failed()) request_stop();
}

}  // namespace

void write_line(std::string_view text) {
  put(text);
  put("\n");
}

void write_text(std::string_view text) { put(text); }

void write_number(long long value, bool zone) {
  std::string text;
  append_number(text, value);
  put(text);
  if (zone) put(std::string(blanks_to_next_zone(static_cast<std::uint64_t>(state().column - 1)), ' '));
}

void reset_console_column() { state().column = 1; }

void flush_console() { std::cout.flush(); }

bool output_failed() { return std::cout.fail(); }

void write_progress(int percent) {
  console_state& console = state();
  if (!console.quiet) {
    write_line("processed " + std::to_string(percent) + "%");
    return;
  }
  console.percent = percent;
  if (output_is_terminal()) show_progress();
}

void set_console_quiet(bool quiet) {
  console_state& console = state();
  if (console.quiet && !quiet && console.progress_open) {
    // The screens that follow begin where the progress line stood.
    std::cout << "\r\x1b[K";
    console.progress_open = false;
  }
  flush_console();
  console.quiet = quiet;
}

bool console_quiet() { return state().quiet; }

void show_stage(std::string_view stage) {
  console_state& console = state();
  if (!console.quiet) return;
  console.stage = stage;
  show_progress();
}

void end_progress_line() {
  console_state& console = state();
  if (!console.progress_open) return;
  std::cout << '\n' << std::flush;
  console.progress_open = false;
}

std::string last_console_message() { return state().last_message; }

void notice(std::string_view text, bool error_stream) {
  if (!state().quiet) {
    if (!error_stream) {
      write_line(text);
      return;
    }
    flush_console();
    std::cerr << text << '\n' << std::flush;
    return;
  }
  end_progress_line();
  std::cerr << "docbase: " << text << '\n' << std::flush;
}

}  // namespace docbase
