#pragma once
#include <QIcon>
#include <QStyle>

// The desktop theme's icon of that name, or the style's standard picture where the theme has none.
QIcon ThemeIcon(const char* name, QStyle::StandardPixmap fallback);
