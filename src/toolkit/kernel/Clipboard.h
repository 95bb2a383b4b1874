// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
#include <QString>

// The system clipboard, as plain text.
void ClipboardSetText(const QString& text);
QString ClipboardText();
