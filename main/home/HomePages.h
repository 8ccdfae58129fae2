#pragma once

// Registers the home page: the panel the main window shows while no function page is in
// front.
void RegisterHomePages();
