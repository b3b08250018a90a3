#pragma once

#include <QIcon>
#include <QImage>
#include <QString>

// Whether an icon shows the picture of one of the program's icon files (":/icons/" + file), as
// the two are drawn at 24 by 24: the picture itself, not the icon object it was made from.
inline bool ShowsPicture(const QIcon& icon, const QString& file) {
    const auto drawn = [](const QIcon& i) {
        return i.pixmap(QSize(24, 24)).toImage().convertToFormat(QImage::Format_ARGB32);
    };
    const QImage expected = drawn(QIcon(QStringLiteral(":/icons/") + file));
    return !expected.isNull() && drawn(icon) == expected;
}
