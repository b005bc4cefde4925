/*
 * Throws or builds the exceptions that end a run early.
 */
#include "ground/run_ended.h"

#include "ground/console.h"

namespace docbase {

void end_run(int status) { throw run_ended{status, {}}; }

run_stopped requested_stop() {
  // A signal of 15 gives status 143.
  if (const int signal = stop_signal(); signal != 0) return {128 + signal, "stopped"};
  return {1, "cannot write to standard output"};
}

}  // namespace docbase
