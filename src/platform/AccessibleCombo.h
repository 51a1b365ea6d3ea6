// SPDX-License-Identifier: GPL-2.0-or-later
// SPDX-FileCopyrightText: 2026 Quobo developers
#pragma once

class QString;
class QObject;
class QAccessibleInterface;

// Makes a drop-down list speak its own name. Qt's accessible combo box on Linux names the box
// by its current entry ("320x240", "H264"), whatever accessible name it was given, so a screen
// reader cannot tell two lists apart. After this, a list with an accessible name is read by
// that name, its current entry as its value; a list without one keeps the entry as its name.
// Idempotent; call after the QApplication exists. Main thread only.
void InstallAccessibleComboNames();

// The factory behind it, for tests that look at the interfaces it gives.
QAccessibleInterface* AccessibleComboFactory(const QString& className, QObject* object);
