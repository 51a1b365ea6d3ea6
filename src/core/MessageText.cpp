// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#include "core/MessageText.h"

QString ExceptionMessageText(const QString& message)
{
    // Compared by UTF-16 code unit: "Disk full" gains a ".", while "Done." and "(x)" stay as they
    // are.
    if (!message.isEmpty() && message.back() > u'.')
        return message + u'.';
    return message;
}
