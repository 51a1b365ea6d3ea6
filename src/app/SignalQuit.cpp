// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "app/SignalQuit.h"

#include <QSocketNotifier>

#include <csignal>
#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

namespace {

// Carries SIGTERM and SIGINT from a signal handler to the main loop through a non-blocking socket
// pair. The handler writes one byte into end 0, and a QSocketNotifier on end 1 wakes TSignalQuit,
// which drains the bytes and calls the callback. The pair and the saved previous actions are
// globals because a signal handler can reach nothing else, which is why only one instance may
// exist at a time.
int g_pipe[2] = {-1, -1};
struct sigaction g_previous[2];
constexpr int kSignals[2] = {SIGTERM, SIGINT};

void OnSignal(int /*signal*/)
{
    const char byte = 1;
    // Nothing to do when the pipe is full: a quit is on its way.
    [[maybe_unused]] const ssize_t written = ::write(g_pipe[0], &byte, 1);
}

} // namespace

TSignalQuit::TSignalQuit(std::function<void()> onSignal, QObject* parent)
    : QObject(parent), m_onSignal(std::move(onSignal))
{
    // If the pair cannot be made, no handler is installed and the signals keep their previous
    // behaviour.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0, g_pipe) != 0)
        return;
    m_notifier = new QSocketNotifier(g_pipe[1], QSocketNotifier::Read, this);
    connect(m_notifier, &QSocketNotifier::activated, this, &TSignalQuit::Received);
    struct sigaction action {};
    action.sa_handler = &OnSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &action, &g_previous[i]);
}

TSignalQuit::~TSignalQuit()
{
    if (m_notifier == nullptr)
        return;
    for (int i = 0; i < 2; ++i)
        sigaction(kSignals[i], &g_previous[i], nullptr);
    delete m_notifier;
    ::close(g_pipe[0]);
    ::close(g_pipe[1]);
    g_pipe[0] = g_pipe[1] = -1;
}

void TSignalQuit::Received()
{
    char bytes[16];
    // The socket is non-blocking, so the loop stops once it is empty. Several signals in a row
    // lead to a single call.
    while (::read(g_pipe[1], bytes, sizeof bytes) > 0) {
    }
    if (m_onSignal)
        m_onSignal();
}
