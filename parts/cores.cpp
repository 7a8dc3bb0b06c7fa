// SPDX-License-Identifier: MIT
#include "parts/cores.h"

#include <algorithm>
#include <system_error>
#include <utility>

#include "parts/usable_cores.h"

namespace torvik::parts {
namespace {

// How long a thread looks for the next pass before it sleeps: a search's passes come
// a few hundred microseconds apart, and waking a sleeping thread costs about as
// much as a pass's share of the work.
constexpr int kLooks = 2000;

// Gives up after kLooks tries, so returning does not mean that `ready` holds. Callers go on to
// wait on a condition variable, which checks again under the lock.
template <typename Ready>
void Spin(Ready ready) {
  for (int look = 0; look < kLooks && !ready(); ++look) std::this_thread::yield();
}

}  // namespace

Cores::Cores(std::size_t most) {
  const std::size_t cores = UsableCores();
  // One core is left for the calling thread: 8 cores with `most` 4 start 4 threads, 4 cores with
  // `most` 8 start 3. The test also keeps cores - 1 from wrapping round at 0.
  const std::size_t wanted = cores > 1 ? std::min(cores - 1, most) : 0;
  for (std::size_t k = 0; k < wanted; ++k) {
    try {
      // Numbers start at 1 because the thread that calls Split works as 0.
      threads_.emplace_back([this, k] { Serve(k + 1); });
    } catch (const std::system_error&) {
      break;
    }
  }
}

Cores::~Cores() {
  {
    const std::lock_guard<std::mutex> lock(mutex_);
    stopping_ = true;
    // A new generation ends the spin of threads that look only at published_, so they reach the
    // stop flag without using up their looks.
    published_.store(++generation_, std::memory_order_release);
  }
  wake_.notify_all();
  for (std::thread& thread : threads_) thread.join();
}

void Cores::Serve(std::size_t worker) {
  std::unique_lock<std::mutex> lock(mutex_);
  // Counting starts from 0 and not from the current generation, so a thread that starts late still
  // sees a pass already published.
  uint64_t seen = 0;
  for (;;) {
    if (!stopping_ && generation_ == seen) {
      lock.unlock();
      Spin([&] { return published_.load(std::memory_order_acquire) != seen; });
      lock.lock();
    }
    wake_.wait(lock, [&] { return stopping_ || generation_ != seen; });
    if (stopping_) return;
    seen = generation_;
    RunPieces(lock, worker);
  }
}

// Entered and left with the lock held, and released only while a piece runs. A thread that wakes
// after the last piece is taken finds nothing to do.
void Cores::RunPieces(std::unique_lock<std::mutex>& lock, std::size_t worker) {
  while (next_ < pieces_) {
    const std::size_t piece = next_++;
    // Neighbours share a bound, so no index is missed or repeated: 10 indices in 3 pieces give
    // 0-3, 3-6 and 6-10.
    const std::size_t begin = count_ * piece / pieces_;
    const std::size_t end = count_ * (piece + 1) / pieces_;
    const auto* work = work_;
    lock.unlock();
    std::exception_ptr failure;
    try {
      (*work)(begin, end, worker);
    } catch (...) {
      failure = std::current_exception();
    }
    lock.lock();
    if (failure && !failure_) failure_ = failure;
    // A piece that threw counts as finished too; otherwise Split would wait for it forever.
    finishedSeen_.store(++finished_, std::memory_order_release);
    if (finished_ == pieces_) done_.notify_all();
  }
}

void Cores::Split(std::size_t count, std::size_t grain, const Work& work) {
  // Rounding down keeps each piece at `grain` or more: 100 indices with a grain of 30 make 3
  // pieces. A count of 0 is raised to one piece, which is then skipped.
  const std::size_t pieces =
      std::clamp<std::size_t>(count / std::max<std::size_t>(grain, 1), 1, threads_.size() + 1);
  if (pieces == 1) {
    if (count > 0) work(0, count, 0);
    return;
  }
  std::unique_lock<std::mutex> lock(mutex_);
  work_ = &work;
  count_ = count;
  pieces_ = pieces;
  next_ = 0;
  finished_ = 0;
  failure_ = nullptr;
  finishedSeen_.store(0, std::memory_order_relaxed);
  published_.store(++generation_, std::memory_order_release);
  wake_.notify_all();
  RunPieces(lock, 0);
  if (finished_ != pieces_) {
    lock.unlock();
    Spin([&] { return finishedSeen_.load(std::memory_order_acquire) == pieces; });
    lock.lock();
  }
  // work_ points at the caller's function, so Split must not return before the last piece has
  // finished.
  done_.wait(lock, [&] { return finished_ == pieces_; });
  work_ = nullptr;
  if (failure_) std::rethrow_exception(std::exchange(failure_, nullptr));
}

}  // namespace torvik::parts
