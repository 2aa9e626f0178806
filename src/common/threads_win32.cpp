#include <windows.h>

#include <cstdlib>
#include <new>

#include "common/threads.h"

namespace tarnix {

namespace {
struct ThreadState {
  HANDLE handle = nullptr;
  void (*run)(void*) = nullptr;
  void* argument = nullptr;
};
DWORD WINAPI Trampoline(LPVOID p) {
  ThreadState* t = static_cast<ThreadState*>(p);
  t->run(t->argument);
  return 0;
}
}  // namespace

Lock::Lock() {
  CRITICAL_SECTION* cs = static_cast<CRITICAL_SECTION*>(std::malloc(sizeof(CRITICAL_SECTION)));
  if (cs) InitializeCriticalSection(cs);
  impl_ = cs;
}
Lock::~Lock() {
  if (!impl_) return;
  DeleteCriticalSection(static_cast<CRITICAL_SECTION*>(impl_));
  std::free(impl_);
}
void Lock::Enter() { EnterCriticalSection(static_cast<CRITICAL_SECTION*>(impl_)); }
void Lock::Leave() { LeaveCriticalSection(static_cast<CRITICAL_SECTION*>(impl_)); }

// The event handle is kept as the pointer itself.
Signal::Signal() { impl_ = CreateEventA(nullptr, FALSE, FALSE, nullptr); }
Signal::~Signal() {
  if (impl_) CloseHandle(static_cast<HANDLE>(impl_));
}
void Signal::Set() { SetEvent(static_cast<HANDLE>(impl_)); }
void Signal::Wait(unsigned milliseconds) { WaitForSingleObject(static_cast<HANDLE>(impl_), milliseconds); }

bool Thread::Start(void (*run)(void*), void* argument) {
  Join();
  ThreadState* t = static_cast<ThreadState*>(std::calloc(1, sizeof(ThreadState)));
  if (!t) return false;
  t->run = run;
  t->argument = argument;
  DWORD id = 0;
  // A small stack: a worker only decodes, with its buffers on the heap.
  t->handle = CreateThread(nullptr, 64 * 1024, Trampoline, t, 0, &id);
  if (!t->handle) {
    std::free(t);
    return false;
  }
  impl_ = t;
  return true;
}
void Thread::Join() {
  if (!impl_) return;
  ThreadState* t = static_cast<ThreadState*>(impl_);
  WaitForSingleObject(t->handle, INFINITE);
  CloseHandle(t->handle);
  std::free(t);
  impl_ = nullptr;
}

unsigned UsableProcessors() {
  // The Windows 95 family runs one processor.
  if (GetVersion() & 0x80000000u) return 1;
  SYSTEM_INFO info;
  GetSystemInfo(&info);
  return info.dwNumberOfProcessors < 1 ? 1u : info.dwNumberOfProcessors;
}

}  // namespace tarnix
