#pragma once
// Handing a URL to the desktop.
#include <string>

// Hands the URL to the desktop's default handler (xdg-open), byte for byte as one argument, and
// returns without waiting for it; whether a handler took the URL is not reported.
void OpenWithDesktop(const std::string& url);
