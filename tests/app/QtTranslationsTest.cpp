// SPDX-License-Identifier: GPL-3.0-or-later
#include <QMenu>
#include <QTranslator>
#include <memory>
#include <string>
#include <vector>

#include "MainFixture.h"
#include "QtTranslations.h"

namespace {

TEST_F(MainWindow, TheEditsContextMenuSpeaksRussianLikeTheWindow) {
    // InstallQtTranslations gives null when Qt's Russian catalogue is absent; otherwise the
    // translator it returns is held here for the test.
    const std::unique_ptr<QTranslator> translator(InstallQtTranslations());
    ASSERT_NE(translator, nullptr) << "Qt's Russian catalogue is missing (qt6-translations-l10n)";
    TypeCount(QStringLiteral("17"));
    const std::unique_ptr<QMenu> menu(CountEdit()->createStandardContextMenu());
    std::vector<std::string> texts;
    // Separators are skipped, and the text before a tab is kept, since Qt appends the shortcut
    // after a tab.
    for (const QAction* action : menu->actions())
        if (!action->isSeparator())
            texts.push_back(action->text().section(u'\t', 0, 0).toStdString());
    const std::vector<std::string> russian = {"&Отменить действие", "&Повторить действие",
                                              "&Вырезать",          "&Копировать",
                                              "В&ставить",          "Удалить",
                                              "Выделить всё"};
    EXPECT_EQ(texts, russian);
}

}  // namespace
