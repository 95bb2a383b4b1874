// SPDX-License-Identifier: GPL-3.0-or-later
// Writes what a desktop needs to list, start and show the program into a share/ tree laid out
// as it is installed: the menu entry and the metadata from the templates, with the program's own
// id and name put in, and the icon in the hicolor theme from the program's own logo.
// Usage: booklet-desktop-files TEMPLATE-DIR SHARE-DIR ICON-SIZE...
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QImage>
#include <cstdio>

#include "Artwork.h"
#include "Identity.h"

namespace {

bool Write(const QString& path, const QByteArray& data) {
    QDir().mkpath(QFileInfo(path).path());
    QFile file(path);
    if (file.open(QIODevice::WriteOnly) && file.write(data) == data.size()) return true;
    std::fprintf(stderr, "booklet-desktop-files: cannot write %s\n", qPrintable(path));
    return false;
}

bool Fill(const QString& from, const QString& to) {
    QFile file(from);
    if (!file.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "booklet-desktop-files: cannot read %s\n", qPrintable(from));
        return false;
    }
    QString text = QString::fromUtf8(file.readAll());
    text.replace(QStringLiteral("@DESKTOP_ID@"), DesktopId());
    text.replace(QStringLiteral("@PROGRAM_NAME@"), QString::fromUtf8(ProgramName));
    text.replace(QStringLiteral("@PROGRAM_VERSION@"), QStringLiteral(BOOKLET_VERSION));
    return Write(to, text.toUtf8());
}

bool WriteIcon(const QString& share, int size) {
    const QString path = share + QStringLiteral("/icons/hicolor/%1x%1/apps/").arg(size) +
                         DesktopId() + QStringLiteral(".png");
    if (size <= 0) {
        std::fprintf(stderr, "booklet-desktop-files: not an icon size: %d\n", size);
        return false;
    }
    QDir().mkpath(QFileInfo(path).path());
    if (MakerLogo(size).save(path, "PNG")) return true;
    std::fprintf(stderr, "booklet-desktop-files: cannot write %s\n", qPrintable(path));
    return false;
}

}  // namespace

int main(int argc, char** argv) {
    if (argc < 3) {
        std::fprintf(stderr, "usage: %s TEMPLATE-DIR SHARE-DIR ICON-SIZE...\n", argv[0]);
        return 2;
    }
    const QString templates = QString::fromLocal8Bit(argv[1]);
    const QString share = QString::fromLocal8Bit(argv[2]);
    const QString id = DesktopId();
    bool ok =
        Fill(templates + QStringLiteral("/program.desktop.in"),
             share + QStringLiteral("/applications/") + id + QStringLiteral(".desktop")) &&
        Fill(templates + QStringLiteral("/program.metainfo.xml.in"),
             share + QStringLiteral("/metainfo/") + id + QStringLiteral(".metainfo.xml")) &&
        Write(share + QStringLiteral("/icons/hicolor/scalable/apps/") + id + QStringLiteral(".svg"),
              MakerLogoSvg());
    for (int i = 3; ok && i < argc; ++i)
        ok = WriteIcon(share, QString::fromLatin1(argv[i]).toInt());
    return ok ? 0 : 1;
}
