/*
 * Tells PNG from JPEG by a picture's first bytes and reads its width and height from the header
 * alone; check then holds a file to the byte and side limits. read dispatches on the first eight
 * bytes to png or jpeg, and both report a failure through problem. mimeTypeOf reuses the same JPEG
 * test for stored content.
 */
#include "PictureCheck.h"

#include <QFile>
#include <QtEndian>

namespace {
const QByteArray PngSignature("\x89PNG\r\n\x1a\n", 8);

bool isJpeg(const QByteArray &head)
{
    return head.startsWith(QByteArray("\xff\xd8\xff", 3));
}

std::optional<PictureCheck::Header> png(QIODevice &picture, QString *problem)
{
    // The first chunk is IHDR: length, type, then width and height as big-endian numbers.
    const QByteArray ihdr = picture.read(16);
    if (ihdr.size() < 16 || ihdr.mid(4, 4) != "IHDR") {
        *problem = QStringLiteral("its PNG header is cut short or damaged");
        return std::nullopt;
    }
    // The top bit is masked off so the cast to int stays non-negative, and an enormous width then
    // fails the MaxSide check.
    return PictureCheck::Header{"image/png", int(qFromBigEndian<quint32>(ihdr.constData() + 8) & 0x7fffffff),
                                int(qFromBigEndian<quint32>(ihdr.constData() + 12) & 0x7fffffff)};
}

bool isFrameStart(uchar marker)
{
    // SOF0–SOF15 but DHT (C4), JPG (C8) and DAC (CC), which share the range.
    return marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
}

std::optional<PictureCheck::Header> jpeg(QIODevice &picture, QString *problem)
{
    // Segments follow one another, each a marker and a length, until the frame header names the size.
    while (!picture.atEnd()) {
        const QByteArray marker = picture.read(2);
        if (marker.size() < 2 || uchar(marker[0]) != 0xff)
            break;
        const uchar kind = uchar(marker[1]);
        if (kind == 0xd9 || kind == 0xda) // end of image, or the scan itself: no frame header came
            break;
        const QByteArray lengthBytes = picture.read(2);
        if (lengthBytes.size() < 2)
            break;
        // The length counts its own two bytes, which is why the skip below moves length - 2.
        const int length = qFromBigEndian<quint16>(lengthBytes.constData());
        if (length < 2)
            break;
        if (isFrameStart(kind)) {
            const QByteArray frame = picture.read(5);
            if (frame.size() < 5)
                break;
            // The frame header holds a precision byte, then the height, then the width: the bytes
            // 08 01 E0 02 80 give a height of 480 and a width of 640.
            return PictureCheck::Header{"image/jpeg", qFromBigEndian<quint16>(frame.constData() + 3),
                                        qFromBigEndian<quint16>(frame.constData() + 1)};
        }
        if (!picture.seek(picture.pos() + length - 2))
            break;
    }
    *problem = QStringLiteral("its JPEG header names no picture size");
    return std::nullopt;
}
} // namespace

std::optional<PictureCheck::Header> PictureCheck::read(QIODevice &picture, QString *problem)
{
    const QByteArray head = picture.read(8);
    if (head == PngSignature)
        return png(picture, problem);
    if (isJpeg(head)) {
        // Eight bytes were read for the signature test. Seeking back to just past the first two
        // leaves the device at the first segment marker, which needs a seekable device.
        picture.seek(2);
        return jpeg(picture, problem);
    }
    *problem = QStringLiteral("it is neither a PNG nor a JPEG picture");
    return std::nullopt;
}

QString PictureCheck::check(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return QStringLiteral("cannot read %1: %2").arg(path, file.errorString());
    if (file.size() > MaxBytes)
        return QStringLiteral("%1 is %2 bytes; a picture may have at most %3").arg(path).arg(file.size()).arg(MaxBytes);
    QString problem;
    const std::optional<Header> header = read(file, &problem);
    if (!header)
        return QStringLiteral("%1 cannot be used: %2").arg(path, problem);
    // Both bounds are inclusive: 16×16 and 4096×4096 pass, while 15 or 4097 on either side fails.
    if (header->width < MinSide || header->height < MinSide || header->width > MaxSide || header->height > MaxSide)
        return QStringLiteral("%1 is %2×%3 pixels; each side must be from %4 to %5")
            .arg(path)
            .arg(header->width)
            .arg(header->height)
            .arg(MinSide)
            .arg(MaxSide);
    return {};
}

QByteArray PictureCheck::mimeTypeOf(const QByteArray &content)
{
    // Anything that does not start like a JPEG is reported as PNG.
    return isJpeg(content) ? QByteArray("image/jpeg") : QByteArray("image/png");
}
