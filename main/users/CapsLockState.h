#pragma once

// Whether Caps Lock is on: read from the keyboard's indicators on X11; elsewhere off.
// Tests put their own reader in place.

#include <functional>

bool IsCapsLockOn();
// Replaces the reader; an empty function restores the keyboard's.
void SetCapsLockReader(std::function<bool()> reader);
