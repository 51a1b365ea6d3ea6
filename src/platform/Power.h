// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Switches the computer off. Behind an interface so that tests record the request instead.
class TPowerControl {
public:
    virtual ~TPowerControl() = default;
    // Asks the system to power off at once, without asking the user; false when it refused.
    virtual bool PowerOff() = 0;
};
