// SPDX-License-Identifier: GPL-3.0-or-later
// Test entry for the Qt-based suites: one QApplication on the offscreen platform, sealed off from
// the machine. Settings and state go to a folder of the run's own under an organisation of the
// tests', so that nothing remembered on a developer's machine changes what a test does; the print
// server is the tests' private one (with_private_cups.sh) or a socket that does not exist, never
// the machine's.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDir>
#include <QFileInfo>
#include <QTemporaryDir>
#include <cstdlib>

namespace {

void Seal(const QTemporaryDir& folder) {
    for (const char* name : {"XDG_CONFIG_HOME", "XDG_CONFIG_DIRS", "XDG_DATA_HOME",
                             "XDG_STATE_HOME", "XDG_CACHE_HOME", "HOME"}) {
        const QString path = folder.filePath(QString::fromLatin1(name).toLower());
        QDir().mkpath(path);
        qputenv(name, QFile::encodeName(path));
    }
    if (qEnvironmentVariableIsEmpty("PRIVATE_CUPS_DIR"))
        qputenv("CUPS_SERVER",
                QFile::encodeName(folder.filePath(QStringLiteral("no-print-server.sock"))));
    unsetenv("LPDEST");
    unsetenv("PRINTER");
}

}  // namespace

int main(int argc, char** argv) {
    setenv("QT_QPA_PLATFORM", "offscreen", 0);
    const QTemporaryDir sealed;
    if (!sealed.isValid()) return 1;
    Seal(sealed);
    QApplication app(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral("booklet-tests"));
    QCoreApplication::setApplicationName(QFileInfo(QString::fromLocal8Bit(argv[0])).fileName());
    ::testing::InitGoogleTest(&argc, argv);
    return RUN_ALL_TESTS();
}
