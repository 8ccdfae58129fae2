#pragma once

// Registers the printing pages: the template centre.
void RegisterPrintPages();
