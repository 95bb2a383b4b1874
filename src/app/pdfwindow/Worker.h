// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Work the window hands to a thread and never waits for. The thread owns everything it uses,
// hears a stop request, and reaches the window only by posting to it through a Mailbox, which
// delivers on the window's thread while the window lives and drops everything once it has gone.
// So a window can go at once while its thread still waits on the print server; the thread ends
// on its own when its wait does.
#include <QObject>
#include <functional>
#include <memory>
#include <mutex>
#include <stop_token>


class Mailbox {
public:
    explicit Mailbox(QObject* receiver) : m_receiver(receiver) {}
    // Runs `deliver` on the receiver's thread, unless the receiver has gone by then.
    void post(std::function<void()> deliver);
    // The receiver goes: nothing posted arrives after this returns.
    void close();

private:
    std::mutex m_mutex;
    QObject* m_receiver;
};

// What a worker's thread holds: its stop request, and the way to the window. What it posts is
// dropped once its stop has been requested, so that a thread told to stop reports nothing more.
class WorkerLink {
public:
    WorkerLink(std::stop_token stop, std::shared_ptr<Mailbox> mailbox)
        : m_stop(std::move(stop)), m_mailbox(std::move(mailbox)) {}
    const std::stop_token& stop() const { return m_stop; }
    bool stopped() const { return m_stop.stop_requested(); }
    void post(std::function<void()> deliver) const;

private:
    std::stop_token m_stop;
    std::shared_ptr<Mailbox> m_mailbox;
};

// One thread at a time; a new start or the Worker's end asks the thread before it to stop and
// leaves it to end by itself.
class Worker {
public:
    explicit Worker(QObject* receiver);
    ~Worker();
    Worker(const Worker&) = delete;
    Worker& operator=(const Worker&) = delete;

    using Work = std::function<void(const WorkerLink&)>;
    void start(Work work);
    void requestStop();
    // Threads of any worker that have not ended yet: a test waits for 0 to see all that a thread
    // told to stop still did.
    static int running();

private:
    std::shared_ptr<Mailbox> m_mailbox;
    std::stop_source m_stop;
};
