// SPDX-License-Identifier: GPL-3.0-or-later
#include "Worker.h"

#include <atomic>
#include <thread>

namespace {

std::atomic<int> g_running{0};

}  // namespace

void Mailbox::post(std::function<void()> deliver) {
    const std::lock_guard lock(m_mutex);
    // Queued while the receiver surely lives; Qt drops the event should it go before delivery.
    if (m_receiver) QMetaObject::invokeMethod(m_receiver, std::move(deliver), Qt::QueuedConnection);
}

void Mailbox::close() {
    const std::lock_guard lock(m_mutex);
    m_receiver = nullptr;
}

void WorkerLink::post(std::function<void()> deliver) const {
    // Checked on the window's thread, where stops are requested: no race with a new start.
    m_mailbox->post([stop = m_stop, deliver = std::move(deliver)] {
        if (!stop.stop_requested()) deliver();
    });
}

Worker::Worker(QObject* receiver) : m_mailbox(std::make_shared<Mailbox>(receiver)) {}

Worker::~Worker() {
    requestStop();
    m_mailbox->close();
}

void Worker::start(Work work) {
    requestStop();
    m_stop = std::stop_source();
    // Detached: joining here would have the window's thread wait on the network.
    ++g_running;
    std::thread([work = std::move(work), link = WorkerLink(m_stop.get_token(), m_mailbox)]() mutable {
        work(link);
        --g_running;
    }).detach();
}

int Worker::running() { return g_running; }

void Worker::requestStop() { m_stop.request_stop(); }
