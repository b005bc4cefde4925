#pragma once
// The promotional page, always page 1 of the document base.

namespace docbase {

// The stage: writes f_promote.htm in the run folder and copies it into htm_in.
void write_promote_page();

}  // namespace docbase
