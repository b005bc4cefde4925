#pragma once
// The four key prompts, each printing its lines once and then polling the
// keyboard, and the framed message that ends a run on a fault of the disk.

#include <string_view>

#include "ground/disk.h"

namespace docbase {

// "1" returns, "2" ends the run, other keys are dropped. In a developer folder
// (one whose path holds both markers, written to key.select.txt at every
// poll) it answers "1" by itself.
void choice_prompt(std::string_view first_line, std::string_view second_line);
// "<1> = continue and end": "1" ends the run, other keys are dropped.
[[noreturn]] void confirm_end_prompt();
// "<...> any key to continue and end": any key ends the run.
[[noreturn]] void any_key_end_prompt();
// "<...> any key to continue": any key returns.
void any_key_prompt();

// The message of a run ended by a fault of the disk: a separator, the file
// and the system's reason, what became of the run, a blank line.
void show_disk_fault(const disk_fault& fault);

}  // namespace docbase
