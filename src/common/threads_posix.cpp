#include <pthread.h>
#include <unistd.h>

#include <cerrno>
#include <ctime>
#include <new>

#include "common/threads.h"

namespace tarnix {

namespace {
struct SignalState {
  pthread_mutex_t mutex = PTHREAD_MUTEX_INITIALIZER;
  pthread_cond_t cond = PTHREAD_COND_INITIALIZER;
  bool set = false;
};
struct ThreadState {
  pthread_t thread;
  void (*run)(void*);
  void* argument;
};
void* Trampoline(void* p) {
  ThreadState* t = static_cast<ThreadState*>(p);
  t->run(t->argument);
  return nullptr;
}
}  // namespace

Lock::Lock() {
  pthread_mutex_t* m = new (std::nothrow) pthread_mutex_t;
  if (m && pthread_mutex_init(m, nullptr) == 0) impl_ = m;
  else delete m;
}
Lock::~Lock() {
  if (!impl_) return;
  pthread_mutex_destroy(static_cast<pthread_mutex_t*>(impl_));
  delete static_cast<pthread_mutex_t*>(impl_);
}
void Lock::Enter() { pthread_mutex_lock(static_cast<pthread_mutex_t*>(impl_)); }
void Lock::Leave() { pthread_mutex_unlock(static_cast<pthread_mutex_t*>(impl_)); }

Signal::Signal() { impl_ = new (std::nothrow) SignalState; }
Signal::~Signal() { delete static_cast<SignalState*>(impl_); }
void Signal::Set() {
  SignalState* s = static_cast<SignalState*>(impl_);
  pthread_mutex_lock(&s->mutex);
  s->set = true;
  pthread_cond_signal(&s->cond);
  pthread_mutex_unlock(&s->mutex);
}
void Signal::Wait(unsigned milliseconds) {
  SignalState* s = static_cast<SignalState*>(impl_);
  timespec until;
  clock_gettime(CLOCK_REALTIME, &until);
  until.tv_sec += milliseconds / 1000;
  until.tv_nsec += static_cast<long>(milliseconds % 1000) * 1000000L;
  if (until.tv_nsec >= 1000000000L) {
    until.tv_sec += 1;
    until.tv_nsec -= 1000000000L;
  }
  pthread_mutex_lock(&s->mutex);
  while (!s->set) {
    if (pthread_cond_timedwait(&s->cond, &s->mutex, &until) == ETIMEDOUT) break;
  }
  s->set = false;
  pthread_mutex_unlock(&s->mutex);
}

bool Thread::Start(void (*run)(void*), void* argument) {
  Join();
  ThreadState* t = new (std::nothrow) ThreadState{pthread_t{}, run, argument};
  if (!t) return false;
  if (pthread_create(&t->thread, nullptr, Trampoline, t) != 0) {
    delete t;
    return false;
  }
  impl_ = t;
  return true;
}
void Thread::Join() {
  if (!impl_) return;
  ThreadState* t = static_cast<ThreadState*>(impl_);
  pthread_join(t->thread, nullptr);
  delete t;
  impl_ = nullptr;
}

unsigned UsableProcessors() {
  long n = sysconf(_SC_NPROCESSORS_ONLN);
  return n < 1 ? 1u : static_cast<unsigned>(n);
}

}  // namespace tarnix
