// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// The print section's messages: the room they are shown in, and the words that ask for the stack
// to be put back.
#include <QString>
#include <initializer_list>

class QWidget;

// The messages of the print, one under the other, in sight when they come.
QWidget* MessageRoom(std::initializer_list<QWidget*> messages);

// What to do with the stack of `sheets` sheets of `document` before its backs.
QString PutBackInstruction(const QString& document, int sheets);
// A print given up whose saved state could not be removed from the state `folder`.
QString DropFailedText(const QString& document, const QString& folder);
