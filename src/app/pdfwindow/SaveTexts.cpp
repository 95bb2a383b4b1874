// SPDX-License-Identifier: GPL-3.0-or-later
#include "SaveTexts.h"

QString SaveHint(runfiles::Output output, int perSide) {
    if (output == runfiles::Output::Pages)
        return QString::fromUtf8("Страницы на лист ставит драйвер принтера: в нём нужно "
                                 "«страниц на листе: %1».")
            .arg(perSide);
    return QString::fromUtf8("Страницы на лист уже поставила эта программа: в драйвере нужно "
                             "«страниц на листе: 1».");
}
