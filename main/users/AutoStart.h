#pragma once

// The autostart switch of the system settings: an XDG autostart entry
// "$XDG_CONFIG_HOME/autostart/LumaroMain.desktop" (default ~/.config) that starts the
// program at login. No Qt.

#include "CString.h"

// Where the entry lives; empty when neither XDG_CONFIG_HOME nor HOME is set.
CString AutoStartEntryPath();
// The entry's text for the program at that path: Exec holds the path quoted and escaped
// as desktop entries require, so spaces, quotes, "$" and "%" in it stay literal.
std::string AutoStartEntryText(const CString& programPath);
// On: writes the entry (through a temporary file, so a half-written entry never starts
// anything); off: removes it. False when the folder or file cannot be written, or the
// path holds a line break or other control character.
bool WriteAutoStartEntry(bool on, const CString& programPath);
