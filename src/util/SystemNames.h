#pragma once
// Names the About box shows; each is empty text when the system cannot tell.
#include <string>

// The login name of the user the program runs as (its effective user), from the user database.
std::string LoggedOnUserName();

// The computer's host name.
std::string ComputerName();
