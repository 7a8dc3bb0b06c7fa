// SPDX-License-Identifier: MIT
// Spreading independent pieces of work over the machine's cores.
#pragma once

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <cstdint>
#include <exception>
#include <functional>
#include <mutex>
#include <thread>
#include <vector>

namespace torvik::parts {

// A few threads kept for one search, which splits many short passes over them:
// starting a thread costs about as much as a pass's share of the work, so each is
// started once. Where no thread can be started (a WebAssembly build without threads,
// a machine out of them), the calling thread does all the work.
class Cores {
 public:
  // Up to `most` threads, as many as the process has cores to spare (those it may run
  // on, not all the machine's: threads sharing one core only take turns).
  explicit Cores(std::size_t most);
  ~Cores();
  Cores(const Cores&) = delete;
  Cores& operator=(const Cores&) = delete;

  // How many threads may run work at once: these and the calling one.
  std::size_t Workers() const { return threads_.size() + 1; }

  // Calls work(begin, end, worker) for consecutive ranges that together cover
  // [0, count), at least `grain` indices each, on these threads and the calling one,
  // and returns when every call has returned. `worker`, below Workers(), is the
  // thread's own number, for what it keeps from call to call. The ranges are
  // disjoint, so work that writes only its own indices' results needs no locks. What
  // a call throws (running out of memory) is thrown here once every call is done.
  using Work = std::function<void(std::size_t, std::size_t, std::size_t)>;
  void Split(std::size_t count, std::size_t grain, const Work& work);

 private:
  void Serve(std::size_t worker);
  void RunPieces(std::unique_lock<std::mutex>& lock, std::size_t worker);

  std::mutex mutex_;
  std::condition_variable wake_;
  std::condition_variable done_;
  std::vector<std::thread> threads_;
  bool stopping_ = false;
  uint64_t generation_ = 0;
  // generation_ and finished_ as a waiting thread can read them without the lock, to
  // see the next pass coming before it goes to sleep.
  std::atomic<uint64_t> published_{0};
  std::atomic<std::size_t> finishedSeen_{0};
  const Work* work_ = nullptr;
  std::size_t count_ = 0;
  std::size_t pieces_ = 0;
  std::size_t next_ = 0;
  std::size_t finished_ = 0;
  std::exception_ptr failure_;  // the first a call of this pass threw
};

}  // namespace torvik::parts
