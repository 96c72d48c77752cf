/*
 * Looks up an icon in the desktop theme and falls back to a picture bundled in the program's
 * resources.
 */
#include "Pictures.h"

QIcon Picture(const char* themeName, const char* own) {
    const QString name = QString::fromLatin1(themeName);
    return QIcon::hasThemeIcon(name) ? QIcon::fromTheme(name) : OwnPicture(own);
}

QIcon OwnPicture(const char* own) {
    return QIcon(QStringLiteral(":/pictures/%1.svg").arg(QLatin1String(own)));
}
