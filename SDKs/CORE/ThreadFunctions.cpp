// Plain POSIX threads behind the thread functions and thread_t.
#include "ThreadFunctions.h"

#include "ThreadPriority.h"

#include <cerrno>
#include <ctime>
#include <pthread.h>

namespace Core::Threads {

namespace {

static_assert(sizeof(pthread_t) <= sizeof(void*), "a thread handle travels as a pointer");

pthread_t toThread(void* handle)
{
    return reinterpret_cast<pthread_t>(handle);
}

}   // namespace

bool startThread(pthread_t& thread, ThreadStart start, void* argument, int priorityOffset)
{
    pthread_attr_t attributes;
    pthread_attr_init(&attributes);
    pthread_attr_setdetachstate(&attributes, PTHREAD_CREATE_JOINABLE);
    int policy = SCHED_OTHER;
    sched_param parameter{};
    pthread_attr_getschedpolicy(&attributes, &policy);
    pthread_attr_getschedparam(&attributes, &parameter);
    const int wanted = parameter.sched_priority + priorityOffset;
    // Normal (non real-time) scheduling has the single priority 0: an offset cannot be
    // honoured there, and asking for it would make the start fail.
    if (priorityOffset != 0 && wanted >= sched_get_priority_min(policy) &&
        wanted <= sched_get_priority_max(policy)) {
        parameter.sched_priority = wanted;
        pthread_attr_setinheritsched(&attributes, PTHREAD_EXPLICIT_SCHED);
        pthread_attr_setschedparam(&attributes, &parameter);
    }
    int result = pthread_create(&thread, &attributes, start, argument);
    if (result == EPERM) {
        // Not allowed to choose the priority: start with the inherited one instead.
        pthread_attr_setinheritsched(&attributes, PTHREAD_INHERIT_SCHED);
        result = pthread_create(&thread, &attributes, start, argument);
    }
    pthread_attr_destroy(&attributes);
    return result == 0;
}

void* createThread(ThreadStart start, void* argument, int priorityOffset)
{
    pthread_t thread{};
    if (!start || !startThread(thread, start, argument, priorityOffset)) {
        return nullptr;
    }
    return reinterpret_cast<void*>(thread);
}

void killThread(void* handle)
{
    if (!handle) {
        return;
    }
    pthread_cancel(toThread(handle));
    pthread_join(toThread(handle), nullptr);
}

int waitForThreadDone(void* handle)
{
    if (!handle) {
        return 0;
    }
    return pthread_join(toThread(handle), nullptr);
}

void threadSleep(int milliseconds)
{
    if (milliseconds <= 0) {
        return;
    }
    timespec remaining{milliseconds / 1000, static_cast<long>(milliseconds % 1000) * 1000000L};
    while (nanosleep(&remaining, &remaining) != 0 && errno == EINTR) {
    }
}

void releaseThreadHandle(void*)
{}

}   // namespace Core::Threads
