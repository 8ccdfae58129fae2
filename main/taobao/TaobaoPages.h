#pragma once

// Registers the Taobao shop pages.
void RegisterTaobaoPages();
