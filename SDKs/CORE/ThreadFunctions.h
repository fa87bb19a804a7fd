// Starting, ending and waiting for plain threads, and sleeping.
#pragma once

namespace Core::Threads {

using ThreadStart = void* (*)(void* argument);

// Starts a joinable thread running start(argument). The scheduling priority is the default
// priority plus priorityOffset where the scheduler has a priority range; under Linux's normal
// scheduler there is none, and the offset is ignored rather than failing the start.
// Returns the thread's handle, or null when the thread could not be started.
void* createThread(ThreadStart start, void* argument, int priorityOffset);

// Cancels the thread and waits for it to end. A null handle returns at once.
void killThread(void* handle);

// Waits for the thread to end; 0 on success, the platform's join error otherwise. A null
// handle returns at once.
int waitForThreadDone(void* handle);

// Sleeps the given milliseconds; 0 or a negative value returns at once.
void threadSleep(int milliseconds);

// Handles need no release; kept so callers can say when they are done with one.
void releaseThreadHandle(void* handle);

}   // namespace Core::Threads
