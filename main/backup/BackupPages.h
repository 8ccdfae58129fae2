#pragma once

// Registers the backup folder's functions with the page registry.
void RegisterBackupPages();
