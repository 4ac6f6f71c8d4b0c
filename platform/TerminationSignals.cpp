/*
 * Installs OnSignal for each requested signal, keeping the previous action, and routes signal
 * numbers through a nonblocking socket pair. The handler writes to one end; a QSocketNotifier on
 * the other end wakes the event loop, and readSignal emits received for each byte. The destructor
 * restores the saved actions and closes both ends.
 */
#include "platform/TerminationSignals.h"

#include <fcntl.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

#include <QSocketNotifier>

namespace hse {

namespace {

int g_fds[2] = {-1, -1};
// Indexed by the signal number itself, one saved action per number below NSIG.
struct sigaction g_previous[NSIG];

void OnSignal(int signalNumber) {
    const int saved = errno;
    const unsigned char byte = static_cast<unsigned char>(signalNumber);
    // Nothing but write() here: it is async-signal-safe. A full socket drops the byte, and
    // one byte already waiting does the same job.
    [[maybe_unused]] const ssize_t n = ::write(g_fds[0], &byte, 1);
    errno = saved;
}

}  // namespace

TerminationSignals::TerminationSignals(std::initializer_list<int> signalNumbers, QObject* parent)
    : QObject(parent) {
    // If the pair cannot be made, no handler is installed and received never fires.
    if (::socketpair(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC, 0, g_fds) != 0)
        return;
    ::fcntl(g_fds[0], F_SETFL, ::fcntl(g_fds[0], F_GETFL) | O_NONBLOCK);
    ::fcntl(g_fds[1], F_SETFL, ::fcntl(g_fds[1], F_GETFL) | O_NONBLOCK);
    notifier_ = new QSocketNotifier(g_fds[1], QSocketNotifier::Read, this);
    connect(notifier_, &QSocketNotifier::activated, this, &TerminationSignals::readSignal);
    for (int s : signalNumbers) {
        struct sigaction action {};
        action.sa_handler = OnSignal;
        sigemptyset(&action.sa_mask);
        // SA_RESTART resumes system calls the signal interrupts instead of failing them with
        // EINTR.
        action.sa_flags = SA_RESTART;
        if (::sigaction(s, &action, &g_previous[s]) == 0)
            signals_.append(s);
    }
}

TerminationSignals::~TerminationSignals() {
    for (int s : signals_)
        ::sigaction(s, &g_previous[s], nullptr);
    delete notifier_;
    for (int& fd : g_fds) {
        if (fd >= 0)
            ::close(fd);
        fd = -1;
    }
}

void TerminationSignals::readSignal() {
    unsigned char byte = 0;
    // The nonblocking read stops at the first empty read, so one notification can deliver several
    // waiting signals.
    while (::read(g_fds[1], &byte, 1) == 1)
        emit received(byte);
}

}  // namespace hse
