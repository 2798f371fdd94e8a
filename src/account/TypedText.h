#pragma once

#include <QString>

// What a form field holds as it goes out: a field never typed into is the empty text, sent
// as an empty value rather than as an absent one.
inline QString typed(const QString &text)
{
    return text.isNull() ? QStringLiteral("") : text;
}
