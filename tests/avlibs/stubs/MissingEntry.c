// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
// A codec library that exports its version function and nothing else.
unsigned avcodec_version(void)
{
    return 59u << 16;
}
