/*
 * Runs jobs on a fixed set of threads and hands their results back to the loop through a
 * mutex-guarded list plus an eventfd the loop can poll. Post appends under the lock and then adds
 * one to the eventfd counter. Drain first reads the counter back to zero, then swaps the list out
 * under the lock and runs it outside the lock. A completion may therefore post another without
 * deadlocking, and that one waits for the next Drain.
 */
#include "server/net/worker_pool.h"

#include <sys/eventfd.h>
#include <unistd.h>

#include <cstdint>

TCompletionQueue::TCompletionQueue() : Wake(eventfd(0, EFD_NONBLOCK | EFD_CLOEXEC)) {}

TCompletionQueue::~TCompletionQueue() {
  if (Wake >= 0) ::close(Wake);
}

void TCompletionQueue::Post(std::function<void()> done) {
  {
    std::lock_guard lock(Lock);
    Pending.push_back(std::move(done));
  }
  if (Wake >= 0) {
    const uint64_t one = 1;
    // A full counter still reads as readable; nothing to do on failure.
    [[maybe_unused]] const ssize_t n = ::write(Wake, &one, sizeof(one));
  }
}

size_t TCompletionQueue::Drain() {
  if (Wake >= 0) {
    uint64_t count = 0;
    [[maybe_unused]] const ssize_t n = ::read(Wake, &count, sizeof(count));
  }
  std::vector<std::function<void()>> ready;
  {
    std::lock_guard lock(Lock);
    ready.swap(Pending);
  }
  for (auto& done : ready) {
    if (done) done();
  }
  return ready.size();
}

TWorkerPool::TWorkerPool(size_t threads, TCompletionQueue& completions) : Completions(completions) {
  // A count of zero is taken as one, so submitted jobs always get a thread.
  for (size_t i = 0; i < (threads == 0 ? 1 : threads); ++i) {
    Threads.emplace_back([this] { Work(); });
  }
}

TWorkerPool::~TWorkerPool() {
  {
    std::lock_guard lock(Lock);
    Stopping = true;
  }
  Wakeup.notify_all();
  for (std::thread& thread : Threads) thread.join();
  // Completions still queued for the loop belong to an owner that is going away.
  *Alive = false;
}

void TWorkerPool::Submit(Job job) {
  {
    std::lock_guard lock(Lock);
    Jobs.push_back(std::move(job));
  }
  Wakeup.notify_one();
}

void TWorkerPool::WaitIdle() {
  std::unique_lock lock(Lock);
  Idle.wait(lock, [this] { return Jobs.empty() && Running == 0; });
}

void TWorkerPool::Work() {
  for (;;) {
    Job job;
    {
      std::unique_lock lock(Lock);
      // Stopping still empties the queue: a save that was asked for is made.
      Wakeup.wait(lock, [this] { return Stopping || !Jobs.empty(); });
      if (Jobs.empty()) return;
      job = std::move(Jobs.front());
      Jobs.pop_front();
      ++Running;
    }
    std::function<void()> done = job();
    if (done) {
      // The completion captures the shared flag, not the pool, so it may outlive the pool. The
      // destructor clears the flag after joining every worker, and a later Drain then skips the
      // completion.
      Completions.Post([alive = Alive, done = std::move(done)] {
        if (*alive) done();
      });
    }
    {
      std::lock_guard lock(Lock);
      --Running;
    }
    Idle.notify_all();
  }
}
