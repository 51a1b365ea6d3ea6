// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Common base of the engine's components (converter, probe, player, logger). It carries no
// behaviour; it gives log events a sender type that every component shares.
class TFFBaseComponent {
public:
    TFFBaseComponent() = default;
    TFFBaseComponent(const TFFBaseComponent&) = delete;
    TFFBaseComponent& operator=(const TFFBaseComponent&) = delete;
    virtual ~TFFBaseComponent() = default;
};
