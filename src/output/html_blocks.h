#pragma once
// The blocks of HTML that several output pages share, and the date and time
// they show; the promotional block, which the promotional page shares too,
// comes from ground/promotional_block.h.

#include <string>
#include <string_view>

#include "ground/promotional_block.h"
#include "ground/record_file.h"

namespace docbase {

// The eleven lines from "<html>" to "<body>", with the run's code page in the
// meta line and the given title.
void write_head_lines(record_writer& page, std::string_view title);

// The script that styles the element named by the address's fragment: eleven
// lines, or ten when the find-word option is off (no display rule).
void write_highlight_script(record_writer& page);

// The fourteen lines that describe the document base, ending with the date
// and time at which they are written.
void write_description_block(record_writer& page);

// The local date as mm-dd-yyyy, read from the clock now.
std::string date_text();
// The local time as hh:mm:ss (24-hour), read from the clock now.
std::string time_text();

}  // namespace docbase
