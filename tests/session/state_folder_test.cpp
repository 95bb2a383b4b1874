// SPDX-License-Identifier: GPL-3.0-or-later
// The tool keeps its sessions where the window does: Qt's AppLocalDataLocation for the program's
// organisation (its desktop id) and its application name (the executable's, which Qt takes when
// none is set).
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QStandardPaths>
#include <cstdlib>

#include "session.h"

namespace {

TEST(StateFolder, IsQtsAppLocalDataLocationForTheProgram) {
    int argc = 1;
    char name[] = "/usr/bin/booklet-planner";
    char* argv[] = {name, nullptr};
    QCoreApplication application(argc, argv);
    QCoreApplication::setOrganizationName(QStringLiteral(BOOKLET_DESKTOP_ID));
    for (const char* xdg : {"/tmp/some data", ""}) {
        setenv("XDG_DATA_HOME", xdg, 1);
        EXPECT_EQ(
            session::DefaultStateFolder(),
            QStandardPaths::writableLocation(QStandardPaths::AppLocalDataLocation).toStdString())
            << "XDG_DATA_HOME=" << xdg;
    }
}

}  // namespace
