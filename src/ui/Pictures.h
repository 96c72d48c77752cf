#pragma once
#include <QIcon>

// The desktop theme's icon of that name where the theme has one, else our own picture
// ":/pictures/<own>.svg".
QIcon Picture(const char* themeName, const char* own);
// Our own picture, whatever the theme.
QIcon OwnPicture(const char* own);
