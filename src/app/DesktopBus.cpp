// SPDX-License-Identifier: GPL-3.0-or-later
#include "DesktopBus.h"

#include <QCoreApplication>
#include <QDBusAbstractAdaptor>
#include <QDBusConnection>
#include <QDBusConnectionInterface>
#include <QDBusMessage>
#include <QFileInfo>
#include <QTimer>
#include <QUrl>

#include "Identity.h"
#include "Main.h"

namespace {

constexpr char kInterface[] = "org.freedesktop.Application";
// A second start waits no longer than this for the first to answer.
constexpr int kHandOverTimeoutMs = 5000;

// "io.github.moravel.BookletPlanner" is served at "/io/github/moravel/BookletPlanner".
QString ObjectPath() {
    return QLatin1Char('/') + DesktopId().replace(QLatin1Char('.'), QLatin1Char('/'));
}

void BringForward() {
    if (!Form1 || !Form1->View()) return;
    Form1->View()->raise();
    Form1->View()->activateWindow();
}

// org.freedesktop.Application on the program's object; the desktop's platform data is ignored.
class ApplicationAdaptor : public QDBusAbstractAdaptor {
    Q_OBJECT
    Q_CLASSINFO("D-Bus Interface", "org.freedesktop.Application")

public:
    explicit ApplicationAdaptor(QObject* object) : QDBusAbstractAdaptor(object) {}

public slots:
    void Activate(const QVariantMap&) { BringForward(); }
    // Opens the first local file among `uris`, or offers it when it is a document just printed
    // to the program. After the reply: the caller (the printer's backend) waits for no question.
    void Open(const QStringList& uris, const QVariantMap&) {
        for (const QString& uri : uris) {
            const QUrl url(uri);
            if (!url.isLocalFile()) continue;
            QTimer::singleShot(0, QCoreApplication::instance(), [path = url.toLocalFile()] {
                if (Form1) Form1->OpenHandedPdf(path);
            });
            return;
        }
        BringForward();
    }
    // The program offers no actions.
    void ActivateAction(const QString&, const QVariantList&, const QVariantMap&) {}
};

// The object the adaptor hangs on; it goes with the application.
QObject* ServedObject() {
    static QObject* const object = new QObject(QCoreApplication::instance());
    return object;
}

bool HandOver(QDBusConnection& bus, const QString& pdf) {
    QDBusMessage call = QDBusMessage::createMethodCall(
        DesktopId(), ObjectPath(), QLatin1String(kInterface),
        pdf.isEmpty() ? QStringLiteral("Activate") : QStringLiteral("Open"));
    if (pdf.isEmpty())
        call << QVariantMap();
    else
        call << QStringList{QUrl::fromLocalFile(QFileInfo(pdf).absoluteFilePath())
                                .toString(QUrl::FullyEncoded)}
             << QVariantMap();
    return bus.call(call, QDBus::Block, kHandOverTimeoutMs).type() == QDBusMessage::ReplyMessage;
}

}  // namespace

BusStart ClaimBusName(const QString& pdf) {
    QDBusConnection bus = QDBusConnection::sessionBus();
    if (!bus.isConnected()) return BusStart::Alone;
    // The object first, so that no call finds the name without it.
    new ApplicationAdaptor(ServedObject());
    bus.registerObject(ObjectPath(), ServedObject());
    if (bus.registerService(DesktopId())) return BusStart::Serving;
    bus.unregisterObject(ObjectPath());
    return HandOver(bus, pdf) ? BusStart::HandedOver : BusStart::Alone;
}

#include "DesktopBus.moc"
