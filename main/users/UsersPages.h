#pragma once

// The function pages of the users, operators and settings.
void RegisterUsersPages();
