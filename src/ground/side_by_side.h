#pragma once
// Two parts of a stage at once, on the machine's two cores.

#include <functional>

namespace docbase {

// Runs first on this thread and second on another, at once, and returns when
// both are done. The two must write different files and share nothing but
// what they only read. When either fails, the other stops at its next opening
// of a file, and the first failure is thrown here.
void run_side_by_side(const std::function<void()>& first, const std::function<void()>& second);

}  // namespace docbase
