#pragma once

#include <QByteArray>
#include <QString>
#include <optional>

class QIODevice;

// Pictures an operator hands in: told PNG or JPEG by their headers alone, never decoded,
// and held to a size a phone screen can use.
class PictureCheck
{
public:
    static constexpr int MinSide = 16;
    static constexpr int MaxSide = 4096;
    static constexpr qint64 MaxBytes = 8 * 1024 * 1024;

    struct Header
    {
        QByteArray mimeType; // image/png or image/jpeg
        int width = 0;
        int height = 0;
    };

    // The picture's kind and dimensions, or no value with the reason in `problem`.
    [[nodiscard]] static std::optional<Header> read(QIODevice &picture, QString *problem);
    // A whole picture file checked against the limits above; an error text, or empty when it will do.
    [[nodiscard]] static QString check(const QString &path);
    // What a stored picture is sent as, by its first bytes.
    [[nodiscard]] static QByteArray mimeTypeOf(const QByteArray &content);
};
