// SPDX-License-Identifier: MIT
// Ends the event loop when the session or a terminal asks the program to stop (SIGTERM, SIGINT,
// SIGHUP), so that it closes its window and exits as if the user had closed it.
#pragma once

#include <QObject>

class QSocketNotifier;

class QuitOnSignal final : public QObject
{
    Q_OBJECT

public:
    explicit QuitOnSignal(QObject *parent = nullptr);
    ~QuitOnSignal() override;

private:
    static void handle(int signal);
    static int s_pipe[2];
    QSocketNotifier *m_notifier = nullptr;
};
