#pragma once

// Registers the app catalogue's pages: the app centre.
void RegisterAppsPages();
