// Hands batches of work from one producer thread to one consumer thread in
// the order they were made, reusing a fixed number of batches: the producer
// fills an empty one while the consumer works through a full one. Since one
// thread consumes every batch in order, what it computes does not depend on
// the timing of the two threads.
#ifndef TERMSIFT_BATCH_QUEUE_H_
#define TERMSIFT_BATCH_QUEUE_H_

#include <condition_variable>
#include <cstddef>
#include <deque>
#include <mutex>
#include <vector>

namespace termsift {

template <class Batch>
class batch_queue {
 public:
  // A queue of `batches` batches (at least one), all empty.
  explicit batch_queue(std::size_t batches) : store_(batches) {
    for (Batch& batch : store_) empty_.push_back(&batch);
  }

  // For the producer: an empty batch to fill, waiting for one if need be;
  // nullptr once the consumer has stopped.
  Batch* take_empty() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !empty_.empty() || stopped_; });
    if (stopped_) return nullptr;
    Batch* batch = empty_.front();
    empty_.pop_front();
    return batch;
  }

  // For the producer: hands over a filled batch (taken by take_empty).
  void put_full(Batch* batch) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      full_.push_back(batch);
    }
    changed_.notify_all();
  }

  // For the producer: no batch follows.
  void finish() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      finished_ = true;
    }
    changed_.notify_all();
  }

  // For the consumer: the next filled batch in the order of put_full,
  // waiting for it; nullptr when the producer has finished and every batch
  // was taken.
  Batch* take_full() {
    std::unique_lock<std::mutex> lock(mutex_);
    changed_.wait(lock, [&] { return !full_.empty() || finished_; });
    if (full_.empty()) return nullptr;
    Batch* batch = full_.front();
    full_.pop_front();
    return batch;
  }

  // For the consumer: gives a batch back (taken by take_full) to be filled
  // again.
  void put_empty(Batch* batch) {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      empty_.push_back(batch);
    }
    changed_.notify_all();
  }

  // For the consumer: takes no more batches; the producer's next take_empty
  // returns nullptr.
  void stop() {
    {
      std::lock_guard<std::mutex> lock(mutex_);
      stopped_ = true;
    }
    changed_.notify_all();
  }

 private:
  std::vector<Batch> store_;
  std::deque<Batch*> empty_;
  std::deque<Batch*> full_;
  std::mutex mutex_;
  std::condition_variable changed_;
  bool finished_ = false;
  bool stopped_ = false;
};

}  // namespace termsift

#endif  // TERMSIFT_BATCH_QUEUE_H_
