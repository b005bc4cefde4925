#pragma once
// The run driver: the road of one run, stage after stage, with the progress
// lines between them.

namespace docbase {

// Performs one run in the current folder. The console program's run ends at
// the results screen, an early exit throwing run_ended (end_run); the front
// end's returns at its normal end, and a failure screen throws run_failed.
void run();

}  // namespace docbase
