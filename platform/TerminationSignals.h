#pragma once

#include <initializer_list>

#include <QObject>

class QSocketNotifier;

namespace hse {

// Turns POSIX signals that ask the program to end (SIGTERM, SIGHUP: the desktop logging out or
// shutting down) into a Qt signal on the interface thread. The handler only writes the
// signal's number into a socket pair; a socket notifier reads it in the event loop, where
// the editor may do real work (write its unsaved document) before it quits. One instance per
// process; the previous handlers come back when it goes.
class TerminationSignals : public QObject {
    Q_OBJECT
public:
    explicit TerminationSignals(std::initializer_list<int> signalNumbers,
                                QObject* parent = nullptr);
    ~TerminationSignals() override;

signals:
    void received(int signalNumber);

private:
    void readSignal();

    QSocketNotifier* notifier_ = nullptr;
    QList<int> signals_;
};

}  // namespace hse
