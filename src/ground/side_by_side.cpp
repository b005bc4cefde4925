/*
 * Runs two works at once on two threads and rethrows the first failure after both have ended.
 */
#include "ground/side_by_side.h"

#include <exception>
#include <mutex>
#include <thread>

#include "ground/disk.h"

namespace docbase {

void run_side_by_side(const std::function<void()>& first, const std::function<void()>& second) {
  std::mutex lock;
  std::exception_ptr first_failure;
  auto guarded = [&](const std::function<void()>& work) {
    try {
      work();
    } catch (...) {
      std::lock_guard<std::mutex> guard(lock);
      // The lock lets only one failure win when both threads fail together.
      if (!first_failure) {
        first_failure = std::current_exception();
        disk::stop_side_work(true);
      }
    }
  };
  std::thread other(guarded, std::cref(second));
  guarded(first);
  // guarded catches everything, so join is always reached before any rethrow.
  other.join();
  disk::stop_side_work(false);
  if (first_failure) std::rethrow_exception(first_failure);
}

}  // namespace docbase
