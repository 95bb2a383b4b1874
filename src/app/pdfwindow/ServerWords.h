// SPDX-License-Identifier: GPL-3.0-or-later
#pragma once
// What the print server said, in English, put into Russian: its reasons and messages that the
// window knows are translated, or left out where the sentence before them says it already;
// anything else is quoted as the server's own words.
#include <QString>
#include <string>

// Sentences to follow a failure's own: "Сервер печати сообщает: задание отменил пользователь.
// Сервер печати ответил: «Media jam»." Empty when the server said nothing new.
QString ServerWords(const std::string& detail);
