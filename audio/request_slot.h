#pragma once

// The hand-over of one file name from the main thread to a worker. Posting publishes the
// finished string with one atomic pointer exchange (release); taking it exchanges it out
// (acquire), so the worker never sees a half-written name. A name posted before the worker
// took the previous one replaces it.

#include <atomic>
#include <memory>
#include <optional>
#include <string>

class RequestSlot {
 public:
  RequestSlot() = default;
  RequestSlot(const RequestSlot&) = delete;
  RequestSlot& operator=(const RequestSlot&) = delete;
  ~RequestSlot() { delete file_.exchange(nullptr, std::memory_order_acquire); }

  void Post(std::string file) {
    auto fresh = std::make_unique<std::string>(std::move(file));
    delete file_.exchange(fresh.release(), std::memory_order_acq_rel);
  }

  // The pending name, if any; the slot is empty afterwards.
  std::optional<std::string> Take() {
    std::unique_ptr<std::string> file(file_.exchange(nullptr, std::memory_order_acq_rel));
    if (file == nullptr) return std::nullopt;
    return std::move(*file);
  }

  bool Pending() const { return file_.load(std::memory_order_acquire) != nullptr; }

 private:
  std::atomic<std::string*> file_{nullptr};
};
