#pragma once
// When a kept start's worker may read the installed fonts: once the first window has
// been painted (reading them beside the first paint slowed it by a third), at once
// when something needs them sooner, never when the session ends first.

#include <condition_variable>
#include <mutex>
#include <optional>

namespace fonts {

class ReadingGate {
 public:
  enum class Then { Read, Skip };
  // The first opening decides.
  void Open(Then then) {
    {
      std::lock_guard lock(mutex_);
      if (!then_) then_ = then;
    }
    opened_.notify_all();
  }
  Then Wait() {
    std::unique_lock lock(mutex_);
    opened_.wait(lock, [this] { return then_.has_value(); });
    return *then_;
  }

 private:
  std::mutex mutex_;
  std::condition_variable opened_;
  std::optional<Then> then_;
};

}  // namespace fonts
