#pragma once

// Slow work off the loop thread. A job runs on a worker and returns what the loop thread
// runs afterwards; those completions wait in the server's queue until the loop drains it,
// so game state is only ever touched by the loop thread. A pool finishes every job it was
// given before it is destroyed, and completions of a destroyed pool are dropped, so an owner
// that holds its pool as its last member may capture itself in them.

#include <atomic>
#include <condition_variable>
#include <cstddef>
#include <deque>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

class TCompletionQueue {
 public:
  TCompletionQueue();
  ~TCompletionQueue();
  TCompletionQueue(const TCompletionQueue&) = delete;
  TCompletionQueue& operator=(const TCompletionQueue&) = delete;

  // Any thread.
  void Post(std::function<void()> done);
  // Loop thread: runs what was posted so far, in order; the number run.
  size_t Drain();
  // Readable while completions wait, for the loop's poll; -1 when none could be made (the
  // loop then finds them on its next round).
  int WakeHandle() const { return Wake; }

 private:
  std::mutex Lock;
  std::vector<std::function<void()>> Pending;
  int Wake = -1;
};

class TWorkerPool {
 public:
  // Runs on a worker; the function it returns (may be empty) runs on the loop thread.
  using Job = std::function<std::function<void()>()>;

  // One thread keeps jobs in the order given (the store's queue relies on that).
  TWorkerPool(size_t threads, TCompletionQueue& completions);
  ~TWorkerPool();
  TWorkerPool(const TWorkerPool&) = delete;
  TWorkerPool& operator=(const TWorkerPool&) = delete;

  void Submit(Job job);
  // Waits until every job submitted so far has run and posted its completion.
  void WaitIdle();

 private:
  void Work();

  TCompletionQueue& Completions;
  // Expires when the pool goes; completions check it on the loop thread.
  std::shared_ptr<std::atomic<bool>> Alive = std::make_shared<std::atomic<bool>>(true);
  std::mutex Lock;
  std::condition_variable Wakeup;
  std::condition_variable Idle;
  std::deque<Job> Jobs;
  size_t Running = 0;
  bool Stopping = false;
  std::vector<std::thread> Threads;
};
