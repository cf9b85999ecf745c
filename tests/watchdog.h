/* watchdog.h - a wait of a test that cannot hang.
 *
 * A test that waits for a message runs a loop that blocks in GetMessageA
 * until something comes; the layer's own timers are no guard, as the Qt
 * layer's idle rule stops them when nothing happens.  A Watchdog is a
 * wall clock of its own: a thread that, unless the Watchdog is destroyed
 * first, prints the test's name and what never came and ends the process
 * with exit code 1 after the given number of seconds, the message on
 * standard output with GoogleTest's report (the Wine runner keeps only
 * that).  Written for a
 * thread of its own on every platform the suites run on: std::thread on
 * Linux, CreateThread on Win32 (MinGW's win32 thread model has no
 * std::thread). */
#ifndef TARNVELL_TEST_WATCHDOG_H
#define TARNVELL_TEST_WATCHDOG_H

#include <gtest/gtest.h>

#include <stdio.h>
#include <stdlib.h>

#include <string>

#ifdef _WIN32
#include <windows.h>
#else
#include <chrono>
#include <condition_variable>
#include <mutex>
#include <thread>
#endif

class Watchdog {
public:
    Watchdog(const std::string &what, int seconds) : seconds(seconds)
    {
        const ::testing::TestInfo *test =
            ::testing::UnitTest::GetInstance()->current_test_info();
        message = std::string("watchdog: ") +
                  (test != nullptr ? std::string(test->test_suite_name()) + "." + test->name()
                                   : std::string("(no test)")) +
                  " waited " + std::to_string(seconds) + " s for " + what +
                  ", which never came\n";
#ifdef _WIN32
        disarmed = CreateEventA(NULL, TRUE, FALSE, NULL);
        thread = CreateThread(NULL, 0, Run, this, 0, NULL);
#else
        thread = std::thread([this] {
            std::unique_lock<std::mutex> lock(mutex);
            if (!woken.wait_for(lock, std::chrono::seconds(this->seconds),
                                [this] { return done; }))
                Bark();
        });
#endif
    }

    ~Watchdog()
    {
#ifdef _WIN32
        SetEvent(disarmed);
        WaitForSingleObject(thread, INFINITE);
        CloseHandle(thread);
        CloseHandle(disarmed);
#else
        {
            std::lock_guard<std::mutex> lock(mutex);
            done = true;
        }
        woken.notify_one();
        thread.join();
#endif
    }

    Watchdog(const Watchdog &) = delete;
    Watchdog &operator=(const Watchdog &) = delete;

private:
    void Bark()
    {
        fputs(message.c_str(), stdout); /* with the test's own report */
        fflush(stdout);
#ifdef _WIN32
        /* No DLL is told of the exit: the thread that hangs may hold
         * what their detaching would wait for. */
        TerminateProcess(GetCurrentProcess(), 1);
#endif
        _Exit(1);
    }

#ifdef _WIN32
    static DWORD WINAPI Run(LPVOID self)
    {
        Watchdog *w = static_cast<Watchdog *>(self);
        if (WaitForSingleObject(w->disarmed, (DWORD)w->seconds * 1000) == WAIT_TIMEOUT)
            w->Bark();
        return 0;
    }
    HANDLE disarmed;
    HANDLE thread;
#else
    std::mutex mutex;
    std::condition_variable woken;
    bool done = false;
    std::thread thread;
#endif
    int seconds;
    std::string message;
};

#endif
