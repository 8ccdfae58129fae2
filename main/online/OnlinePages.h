#pragma once

// Registers the online member service pages.
void RegisterOnlinePages();
