// SPDX-License-Identifier: MIT
// Ends the program when the session or a terminal asks it to stop (SIGTERM, SIGINT, SIGHUP).
// Once the event loop runs, the loop quits and the window closes as if the user had closed it.
// Before that (the toolkit can wait on a silent session bus while the window is built), or when
// asked a second time, the signal ends the program at once, as it would any program.
#pragma once

#include <QObject>

class QSocketNotifier;

namespace app {

class QuitOnSignal final : public QObject
{
    Q_OBJECT

public:
    // Takes the signals; needs no application object yet.
    QuitOnSignal();
    ~QuitOnSignal() override;

    // With the application object made: a signal quits the event loop from its first turn on.
    void listenOnceTheLoopRuns();

private:
    static void handle(int signal);
    static int s_pipe[2];
    QSocketNotifier *m_notifier = nullptr;
};

} // namespace app
