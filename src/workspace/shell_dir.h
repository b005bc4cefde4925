#pragma once
// The interpreter's dir command.

#include "workspace/shell_io.h"

namespace docbase {

// dir [/b] [/s] [pattern ...]: the entries that match each pattern (all of a
// folder named alone; "*." the sub-folders). Bare, one name per line, with /s
// every path below the folder as written; long, a heading, one line per entry
// with its time and size or <DIR>, and the counts. "File Not Found" when
// nothing matched.
void run_dir(const shell_context& context, const shell_words& arguments);

}  // namespace docbase
