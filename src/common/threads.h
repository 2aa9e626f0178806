// The few thread primitives the decoding workers need, over Win32
// (CreateThread, critical sections, events: all on Windows 95 and NT 4.0)
// or POSIX threads, so that the logic above them is portable and runs in
// native tests under ThreadSanitizer.
#pragma once

namespace tarnix {

class Lock {
 public:
  Lock();
  ~Lock();
  Lock(const Lock&) = delete;
  Lock& operator=(const Lock&) = delete;
  bool valid() const { return impl_ != nullptr; }
  void Enter();
  void Leave();

 private:
  void* impl_ = nullptr;
};

class Locked {
 public:
  explicit Locked(Lock& lock) : lock_(lock) { lock_.Enter(); }
  ~Locked() { lock_.Leave(); }
  Locked(const Locked&) = delete;
  Locked& operator=(const Locked&) = delete;

 private:
  Lock& lock_;
};

// An auto-reset signal: Wait returns once Set was called since the last
// Wait returned, or after the time-out.
class Signal {
 public:
  Signal();
  ~Signal();
  Signal(const Signal&) = delete;
  Signal& operator=(const Signal&) = delete;
  bool valid() const { return impl_ != nullptr; }
  void Set();
  void Wait(unsigned milliseconds);

 private:
  void* impl_ = nullptr;
};

class Thread {
 public:
  Thread() = default;
  ~Thread() { Join(); }
  Thread(const Thread&) = delete;
  Thread& operator=(const Thread&) = delete;
  // False when the system cannot make another thread.
  [[nodiscard]] bool Start(void (*run)(void*), void* argument);
  void Join();

 private:
  void* impl_ = nullptr;
};

// Processors the workers may use: 1 where threads would not help (one
// processor, or a system of the Windows 95 family).
unsigned UsableProcessors();

}  // namespace tarnix
