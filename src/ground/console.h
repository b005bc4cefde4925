#pragma once
// The console: lines of text that simply follow one another, a key poll that
// never blocks, and one clearing of the window per run.

#include <string>
#include <string_view>

namespace docbase {

void write_line(std::string_view text = {});
void write_text(std::string_view text);
// The integer with a blank before it (a minus sign when negative); with zone,
// blanks follow up to the next print zone (zones are 14 columns wide).
void write_number(long long value, bool zone = false);
// The cursor stands at the start of a line of a cleared window.
void reset_console_column();
// Sends what was written so far to the terminal; done before every command
// line and every prompt, so that a transcript keeps the run's order.
void flush_console();

// The progress line "processed N%" of the console program. A quiet console
// shows the percent on the front door's progress line instead.
void write_progress(int percent);
// A line the user should see in either presentation: a text passed over, a
// name shortened. On the console program's screen (or its error stream), or
// on the error stream of the front door, after "docbase: ".
void notice(std::string_view text, bool error_stream = false);

// The front door's presentation: the stages' lines are kept from the screen
// (the last message among them is kept, as the reason of a failure), and the
// progress shows as one line, written over on a terminal (the stage and the
// percent reached), or as a plain line per stage otherwise.
void set_console_quiet(bool quiet);
bool console_quiet();
// A stage begins (shown on the progress line of a quiet console).
void show_stage(std::string_view stage);
// Ends an unfinished progress line, so that what follows stands on a line of
// its own.
void end_progress_line();
// The last line written to a quiet console that holds more than blanks,
// dashes and equals signs.
std::string last_console_message();

// Prepares the console for a run: on a terminal, keys are read one at a time
// without echo; Ctrl+C and the other ending signals (SIGINT, SIGTERM, SIGHUP,
// SIGQUIT) put the terminal back and end the process with status 128 plus the
// signal's number.
void start_console();

// "" when no key is waiting; one character for an ordinary key; byte 255 and
// the key's code for a key without a character (arrows, function keys).
std::string poll_key();
// Waits briefly for input so that polling does not spin; returns at once when
// input is waiting.
void wait_for_input();
// True once standard input is a pipe or file that has reached its end and no
// typed-ahead key is left.
bool input_ended();
// Reads one typed line up to Enter (without it), from the same input as
// poll_key, so that keys typed ahead are neither lost nor read twice.
std::string read_typed_line();
// Clears the window (only when standard output is a terminal).
void clear_screen();
// Whether standard output is a terminal.
bool output_is_terminal();
// From now on an end signal (Ctrl+C) does not end the process but asks the
// run to stop at its next step (stop_is_requested), and so does every later
// one; SIGPIPE is ignored, so that a reader that goes away makes a failed
// write.
void stop_runs_gracefully();
bool stop_is_requested();
// The number of the first signal that asked the run to stop; 0 when none did.
int stop_signal();
// Asks the run to stop at its next step, as a signal would (the console's
// output failed).
void request_stop();
// Whether a write to standard output has failed; the front door's run then
// stops (request_stop).
bool output_failed();
// Puts the terminal back as it was found; safe to call more than once.
void restore_terminal();
// Forgets keys read ahead and any end of input seen, for a new standard input.
void reset_console_input();

}  // namespace docbase
