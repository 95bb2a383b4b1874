// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// Qt's own texts (the edits' context menu, standard buttons) in Russian, like the windows.
class QTranslator;

// Installs Qt's Russian catalogue whatever the locale, since the windows speak only Russian.
// The translator belongs to the application; null when the catalogue is not installed, and then
// Qt's texts stay in English.
QTranslator* InstallQtTranslations();
