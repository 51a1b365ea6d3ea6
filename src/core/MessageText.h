// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

#include <QString>

// The message text of an exception as shown to the user: a "." is added when the text
// ends in a character that sorts after ".".
QString ExceptionMessageText(const QString& message);
