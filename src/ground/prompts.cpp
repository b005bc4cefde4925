#include "ground/prompts.h"

#include <string>

#include "ground/bytes.h"
#include "ground/console.h"
#include "ground/record_file.h"
#include "ground/run_ended.h"
#include "ground/run_values.h"

namespace docbase {

namespace {

// A developer's folder answers every choice by itself: its path holds both
// markers, in any letter case. The path is asked anew at every poll and
// written to key.select.txt, as the command "cd > key.select.txt" does.
bool in_developer_folder() {
  std::string path = disk::current_folder();
  record_writer answer;
  answer.open_for_output("key.select.txt");
  answer.write_line(path);
  answer.close();
  std::string folded = lower_ascii(path);
  return contains(folded, "qopra_vemtuks") && contains(folded, "bym_zorfa_");
}

// Waits for the next key; a pipe or file that has run out of keys ends the run.
void wait_or_end() {
  disk::check_faults();
  if (input_ended()) end_run();
  wait_for_input();
}

// The front door waits at no failure screen: the run fails for the reason the
// screen gives.
[[noreturn]] void fail_in_front_door() {
  const std::string& reason = last_console_message();
  throw run_failed(reason.empty() ? "the run failed" : reason);
}

}  // namespace

void choice_prompt(std::string_view first_line, std::string_view second_line) {
  if (the_run().front_door.yes) return;
  write_line(first_line);
  write_line(second_line);
  flush_console();
  for (;;) {
    std::string answer = poll_key();
    // The front door's work folder lies wherever the user's output goes: its
    // path says nothing of who runs it, so the user's own answer stands.
    if (in_developer_folder() && !the_run().front_door.active) answer = "1";
    if (answer == "1") return;
    if (answer == "2") end_run();
    if (answer.empty()) wait_or_end();
  }
}

void confirm_end_prompt() {
  if (the_run().front_door.active) fail_in_front_door();
  write_line("<1> = continue and end");
  flush_console();
  for (;;) {
    std::string key = poll_key();
    if (key == "1") end_run();
    if (key.empty()) wait_or_end();
  }
}

void any_key_end_prompt() {
  if (the_run().front_door.active) fail_in_front_door();
  write_line("<...> any key to continue and end");
  flush_console();
  for (;;) {
    if (!poll_key().empty()) end_run();
    wait_or_end();
  }
}

void any_key_prompt() {
  write_line("<...> any key to continue");
  flush_console();
  while (poll_key().empty()) {
    if (input_ended()) return;
    wait_for_input();
  }
}

void show_disk_fault(const disk_fault& fault) {
  write_line();
  write_line("----------------------------");
  write_line(fault.message());
  write_line("The run has ended; the files it made are removed.");
  write_line();
  flush_console();
}

}  // namespace docbase
