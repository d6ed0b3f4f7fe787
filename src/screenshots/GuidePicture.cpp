#include "GuidePicture.h"

#include <QCryptographicHash>
#include <QImageWriter>

namespace guide_picture {

QString programText()
{
    return QStringLiteral("piecework " PIECEWORK_VERSION);
}

QString pixelDigest(const QImage& image)
{
    const QImage pixels = image.convertToFormat(QImage::Format_ARGB32);
    QCryptographicHash hash(QCryptographicHash::Sha256);
    const QByteArray size =
        QByteArray::number(pixels.width()) + 'x' + QByteArray::number(pixels.height());
    hash.addData(size);
    // Row by row: the padding at the end of a scan line is no part of the picture.
    const auto rowBytes = qsizetype(pixels.width()) * 4;
    for (int y = 0; y < pixels.height(); ++y)
        hash.addData(
            QByteArrayView(reinterpret_cast<const char*>(pixels.constScanLine(y)), rowBytes));
    return QString::fromLatin1(hash.result().toHex());
}

bool save(const QImage& image, const QString& file)
{
    QImageWriter writer(file, "png");
    writer.setText(QString::fromLatin1(ProgramKey), programText());
    writer.setText(QString::fromLatin1(DigestKey), pixelDigest(image));
    // Compressed as hard as it goes: the pictures live in the repository.
    writer.setQuality(0);
    return writer.write(image);
}

} // namespace guide_picture
