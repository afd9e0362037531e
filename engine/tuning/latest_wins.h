// A worker thread that computes the latest of the requests given to it and
// keeps the latest of its results: the hand-off between a window that asks
// for a frame on every movement of a slider and the computation of frames.
//
//   - A request not yet begun is replaced by a newer one: there is no queue
//     of stale requests, and a computation under way is finished, its
//     result then replaced by the newer one's when that comes.
//   - A result is kept until it is taken, replaced by a newer one; Take
//     answers each result at most once and never one older than a result
//     it has answered, so no stale frame is drawn after a newer one.
//   - `ready` is called on the worker's thread after each result is kept
//     (the window posts itself a note to take it; notes that find nothing
//     newer find nothing).
//
// Requests are numbered 1, 2, … in the order given; each result carries
// the number of its request. The destructor lets a computation under way
// end, drops what is not taken and joins the thread.
#pragma once

#include <condition_variable>
#include <functional>
#include <mutex>
#include <optional>
#include <thread>
#include <utility>

namespace engine {

template <class Request, class Result>
class LatestWins {
 public:
  using Compute = std::function<Result(const Request& request, long long sequence)>;

  LatestWins(Compute compute, std::function<void()> ready)
      : compute_(std::move(compute)), ready_(std::move(ready)), thread_([this] { Loop(); }) {}

  ~LatestWins() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stop_ = true;
    }
    wake_.notify_all();
    thread_.join();
  }

  LatestWins(const LatestWins&) = delete;
  LatestWins& operator=(const LatestWins&) = delete;

  // Gives a request, replacing one not yet begun; answers its number.
  long long Submit(Request request) {
    long long sequence;
    {
      std::lock_guard<std::mutex> lock(mutex_);
      sequence = ++submitted_;
      pending_.emplace(std::move(request));
      pendingSequence_ = sequence;
    }
    wake_.notify_all();
    return sequence;
  }

  // The newest result not taken yet, when it is newer than every result
  // taken before; its request's number in `sequence`.
  bool Take(Result& out, long long& sequence) {
    std::lock_guard<std::mutex> lock(mutex_);
    if (!result_ || resultSequence_ <= taken_) return false;
    out = std::move(*result_);
    result_.reset();
    sequence = taken_ = resultSequence_;
    return true;
  }

  // Whether every request given has been computed and its result kept
  // (a test waits on it; the window does not need it).
  bool Idle() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return !pending_ && !busy_;
  }

  // The number of the newest request given.
  long long Submitted() const {
    std::lock_guard<std::mutex> lock(mutex_);
    return submitted_;
  }

 private:
  void Loop() {
    std::unique_lock<std::mutex> lock(mutex_);
    for (;;) {
      wake_.wait(lock, [this] { return stop_ || pending_.has_value(); });
      if (stop_) return;
      Request request = std::move(*pending_);
      pending_.reset();
      const long long sequence = pendingSequence_;
      busy_ = true;
      lock.unlock();
      Result result = compute_(request, sequence);
      lock.lock();
      busy_ = false;
      // Requests are begun in the order of their numbers, one at a time, so
      // a result is newer than any kept before it.
      result_.emplace(std::move(result));
      resultSequence_ = sequence;
      if (ready_) {
        lock.unlock();
        ready_();
        lock.lock();
      }
    }
  }

  Compute compute_;
  std::function<void()> ready_;
  mutable std::mutex mutex_;
  std::condition_variable wake_;
  std::optional<Request> pending_;
  long long pendingSequence_ = 0, submitted_ = 0;
  std::optional<Result> result_;
  long long resultSequence_ = 0, taken_ = 0;
  bool busy_ = false;
  bool stop_ = false;
  std::thread thread_;  // last: started when everything it uses is made
};

}  // namespace engine
