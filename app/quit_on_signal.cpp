// SPDX-License-Identifier: MIT
#include "quit_on_signal.h"

#include <QCoreApplication>
#include <QSocketNotifier>
#include <atomic>
#include <csignal>
#include <sys/socket.h>
#include <unistd.h>

namespace app {

namespace {

constexpr int Signals[] = { SIGTERM, SIGINT, SIGHUP };

// Lock-free, so a signal handler may read and set them.
std::atomic<bool> loopRunning{ false };
std::atomic<bool> quitAsked{ false };
static_assert(std::atomic<bool>::is_always_lock_free);

} // namespace

int QuitOnSignal::s_pipe[2] = { -1, -1 };

QuitOnSignal::QuitOnSignal()
{
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, s_pipe) != 0)
        s_pipe[0] = s_pipe[1] = -1;
    struct sigaction action = {};
    action.sa_handler = &QuitOnSignal::handle;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int signal : Signals)
        ::sigaction(signal, &action, nullptr);
}

QuitOnSignal::~QuitOnSignal()
{
    for (int signal : Signals)
        std::signal(signal, SIG_DFL);
    loopRunning = false;
    for (int &fd : s_pipe) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void QuitOnSignal::listenOnceTheLoopRuns()
{
    if (s_pipe[1] < 0)
        return;
    // A signal handler may only write; the event loop reads the byte and quits.
    m_notifier = new QSocketNotifier(s_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, [] {
        char byte;
        if (::read(s_pipe[1], &byte, 1) > 0)
            QCoreApplication::quit();
    });
    // Runs on the loop's first turn.
    QMetaObject::invokeMethod(
            this,
            [] {
                loopRunning = true;
            },
            Qt::QueuedConnection);
}

void QuitOnSignal::handle(int signal)
{
    if (loopRunning && !quitAsked.exchange(true)) {
        const char byte = 1;
        if (::write(s_pipe[0], &byte, 1) == 1)
            return;
    }
    // No loop to quit yet, or it did not quit when first asked: end now, as the signal would.
    std::signal(signal, SIG_DFL);
    std::raise(signal);
}

} // namespace app
