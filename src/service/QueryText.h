#pragma once

#include <QString>

// Free text a user typed (a search, a gift-pack name, feedback), made safe to stand as one
// value of a parameter text: the URL-query characters stay literal, except "&", "=" and "+",
// which would otherwise start another parameter or read as a space on the service's side;
// "%", "#", spaces and everything outside ASCII become %XX of their UTF-8 bytes.
namespace QueryText {
[[nodiscard]] QString encoded(const QString &freeText);
} // namespace QueryText
