/* GoogleTest's own place for a port's additions, taken before the copy in
 * GoogleTest's sources (tests/win32/CMakeLists.txt puts this directory
 * first).
 *
 * A thread-safe GoogleTest builds its Notification on std::mutex and
 * std::condition_variable, which MinGW-w64's default (win32) thread model
 * does not have; its mutexes and threads on Windows are its own, on the
 * system's calls.  Notification is given here on a Win32 event instead. */
#ifndef TARNVELL_GTEST_CUSTOM_PORT_H
#define TARNVELL_GTEST_CUSTOM_PORT_H

#if defined(_WIN32) && !defined(_GLIBCXX_HAS_GTHREADS)
#include <windows.h>

#define GTEST_HAS_NOTIFICATION_ 1

namespace testing {
namespace internal {

/* Lets a controller thread hold newly made threads until it notifies. */
class Notification {
public:
    Notification() : event_(::CreateEventA(NULL, TRUE, FALSE, NULL)) {}
    ~Notification() { ::CloseHandle(event_); }
    Notification(const Notification &) = delete;
    Notification &operator=(const Notification &) = delete;

    void Notify() { ::SetEvent(event_); }
    void WaitForNotification() { ::WaitForSingleObject(event_, INFINITE); }

private:
    HANDLE event_;
};

} // namespace internal
} // namespace testing
#endif

#endif
