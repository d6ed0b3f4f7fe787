#pragma once

#include <QImage>
#include <QString>

// A picture of a window for the guides: a PNG that carries, as text chunks,
// the program that drew it and a digest of its pixels, so that a picture
// drawn again can be told apart from the one the guides hold.
namespace guide_picture {

inline constexpr char ProgramKey[] = "Software";
inline constexpr char DigestKey[] = "Digest";

// "piecework 1.1.0": the program and its release.
QString programText();
// SHA-256 of the pixels, the same for equal pictures however they were encoded.
QString pixelDigest(const QImage& image);

// Writes the picture with its two text chunks; false when the file cannot be written.
[[nodiscard]] bool save(const QImage& image, const QString& file);

} // namespace guide_picture
