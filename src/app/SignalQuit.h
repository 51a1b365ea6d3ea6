// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QObject>

#include <functional>

class QSocketNotifier;

// Turns SIGTERM and SIGINT (a logout, kill, Ctrl-C in a terminal) into a call on the main
// thread: the handler only writes a byte to a pipe that the main loop watches. One instance at
// a time; the signals' previous handling comes back when it goes.
class TSignalQuit : public QObject {
public:
    explicit TSignalQuit(std::function<void()> onSignal, QObject* parent = nullptr);
    ~TSignalQuit() override;

private:
    void Received();

    std::function<void()> m_onSignal;
    QSocketNotifier* m_notifier = nullptr;
};
