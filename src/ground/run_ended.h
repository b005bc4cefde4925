#pragma once
// What ends a run before its normal end. Every such end is a run_ended,
// thrown where it happens and caught only by the two entry points, which end
// the process with the status it carries (the README's table of exit
// statuses); every file open on the way out is closed by its destructor.
//
// - run_ended itself, by end_run: the exits that the console program's
//   screens call for (a "2" at a choice, keys that run out: 0) and the end
//   after a failure of the sort's checks (1). The screen has said why.
// - run_failed: the run cannot go on, for the reason it gives (1): a failure
//   screen met when the front door runs the stages, a limit of the program.
// - run_stopped: the run was asked to stop (128 plus the signal's number, or
//   1 when standard output failed).
// - disk_fault (ground/disk.h): the disk refused to write, read or make a
//   file (1).
//
// A library exception (std::exception) is an internal error and ends the run
// with 1 too.

#include <string>
#include <utility>

namespace docbase {

struct run_ended {
  int status = 0;
  // Why the run ended, a line for the user; empty where the program's own
  // screens have said it.
  std::string reason;
};

// Ends the run at once, with exit status 0 at the exits a user takes or the
// run's tests make, and 1 after a failure of the sort's checks, which left
// the document base incomplete. Nothing is cleaned up.
[[noreturn]] void end_run(int status = 0);

struct run_failed : run_ended {
  explicit run_failed(std::string why) : run_ended{1, std::move(why)} {}
};

struct run_stopped : run_ended {
  run_stopped(int status, std::string why) : run_ended{status, std::move(why)} {}
};

// The stop the run was asked for: by an ending signal (128 plus its number,
// "stopped"), else by standard output that could not be written (1).
run_stopped requested_stop();

}  // namespace docbase
