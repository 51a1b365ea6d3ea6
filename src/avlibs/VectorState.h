// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

// Clears the upper halves of the wide vector registers (vzeroupper) on a processor that has
// them. Code built for the older vector instructions (some encoders, the maths library) pays
// a penalty on every such instruction while those halves are dirty, and a new thread inherits
// the state of the thread that made it: Qt's code (its string hashing, its drawing) leaves
// them dirty. Call it at the start of every thread that runs the libraries, and where they
// are called again after Qt code on the same thread. Costs a few cycles; a no-op elsewhere.
void CleanVectorState();
