// The card pictures: every picture the card lookup names exists and draws as a card of the
// right colour, each one different; a contact sheet of them all is saved for review.
#include "core/cards.h"

#include <QColor>
#include <QCryptographicHash>
#include <QDir>
#include <QFileInfo>
#include <QImage>
#include <QImageReader>
#include <QMap>
#include <QPainter>

#include <gtest/gtest.h>

#include <optional>

namespace {

const CardImage::List kSuitLists[] = {
    CardImage::List::spadesCardsList,
    CardImage::List::heartsCardsList,
    CardImage::List::diamondsCardsList,
    CardImage::List::clubsCardsList,
};

// Every image of the set: the four suit lists, two to ace, then the back.
QList<CardImage> AllImages()
{
    QList<CardImage> images;
    for (CardImage::List list : kSuitLists)
        for (int position = 0; position < 13; ++position)
            images.append(CardImage{list, position});
    images.append(CardImage{CardImage::List::BackCard, 0});
    return images;
}

// The file in the source tree behind a picture's resource address (qrc:/assets/... is the
// repository's assets/ folder bundled into the app). `set` picks an alternative set folder.
QString FileOf(const CardImage& image, const QString& set = QString())
{
    QString source = Cards::ImageSource(image);
    const QString prefix = QStringLiteral("qrc:/");
    EXPECT_TRUE(source.startsWith(prefix)) << source.toStdString();
    source = source.mid(prefix.size());
    if (!set.isEmpty()) {
        const qsizetype slash = source.lastIndexOf(u'/');
        source = source.left(slash) + u'/' + set + source.mid(slash);
    }
    return QStringLiteral(QM_SOURCE_DIR "/") + source;
}

QImage Render(const QString& file, QSize size, QString* error)
{
    QImageReader reader(file);
    reader.setScaledSize(size);
    QImage image = reader.read();
    if (image.isNull())
        *error = reader.errorString();
    return image.convertToFormat(QImage::Format_ARGB32);
}

constexpr QSize kSize(120, 168);

enum class Ink {
    Red,
    Black,
    Blue,
    Green
};

bool IsInk(QRgb p, Ink ink)
{
    const int r = qRed(p), g = qGreen(p), b = qBlue(p);
    if (qAlpha(p) < 200)
        return false;
    switch (ink) {
    case Ink::Red: return r > 150 && g < 90 && b < 100;
    case Ink::Black: return r < 70 && g < 70 && b < 70;
    case Ink::Blue: return b > 140 && r < 80 && g < 140;
    case Ink::Green: return g > 100 && r < 80 && b < 120;
    }
    return false;
}

// Share of pixels of a rectangle that are of the given ink.
double InkShare(const QImage& image, const QRect& area, Ink ink)
{
    int hits = 0, all = 0;
    for (int y = area.top(); y <= area.bottom(); ++y)
        for (int x = area.left(); x <= area.right(); ++x, ++all)
            hits += IsInk(image.pixel(x, y), ink) ? 1 : 0;
    return all ? double(hits) / all : 0;
}

double OpaqueShare(const QImage& image)
{
    int opaque = 0;
    for (int y = 0; y < image.height(); ++y)
        for (int x = 0; x < image.width(); ++x)
            opaque += qAlpha(image.pixel(x, y)) > 250 ? 1 : 0;
    return double(opaque) / (image.width() * image.height());
}

struct Set {
    const char* name;
    QString folder; // empty: the set the card lookup names
    QMap<CardImage::List, Ink> inks;
};

TEST(CardArtTest, EveryPictureExistsAndDrawsAsACardOfItsSuitColour)
{
    ASSERT_TRUE(QImageReader::supportedImageFormats().contains("svg"))
        << "Qt's SVG image plugin is missing (package qt6-svg)";

    const Set sets[] = {
        {"default", QString(), {{CardImage::List::spadesCardsList, Ink::Black}, {CardImage::List::clubsCardsList, Ink::Black}, {CardImage::List::heartsCardsList, Ink::Red}, {CardImage::List::diamondsCardsList, Ink::Red}}},
        {"four colours", QStringLiteral("four_color"), {{CardImage::List::spadesCardsList, Ink::Black}, {CardImage::List::clubsCardsList, Ink::Green}, {CardImage::List::heartsCardsList, Ink::Red}, {CardImage::List::diamondsCardsList, Ink::Blue}}},
    };
    for (const Set& set : sets) {
        QMap<QByteArray, QString> seen; // pixels hash -> code: no two pictures alike
        for (const CardImage& image : AllImages()) {
            const QString code = Cards::CodeOf(image);
            SCOPED_TRACE(std::string(set.name) + " " + code.toStdString());
            const QString file = FileOf(image, set.folder);
            ASSERT_TRUE(QFileInfo::exists(file)) << file.toStdString();

            QString error;
            const QImage picture = Render(file, kSize, &error);
            ASSERT_FALSE(picture.isNull()) << error.toStdString();
            ASSERT_EQ(picture.size(), kSize);
            // A card fills its frame; only the rounded corners stay transparent.
            EXPECT_GT(OpaqueShare(picture), 0.97);

            const QByteArray hash = QCryptographicHash::hash(
                QByteArray(reinterpret_cast<const char*>(picture.constBits()),
                           picture.sizeInBytes()),
                QCryptographicHash::Sha1);
            EXPECT_FALSE(seen.contains(hash)) << "draws the same as " << seen.value(hash).toStdString();
            seen.insert(hash, code);

            if (image.isBack()) {
                // The back is dark all over: nothing of a white face shows through.
                const QRect middle(10, 10, kSize.width() - 20, kSize.height() - 20);
                int light = 0, all = 0;
                for (int y = middle.top(); y <= middle.bottom(); y += 2)
                    for (int x = middle.left(); x <= middle.right(); x += 2, ++all)
                        light += qGray(picture.pixel(x, y)) > 200 ? 1 : 0;
                EXPECT_LT(double(light) / all, 0.25);
                continue;
            }
            // The corner index (top left, and upside down bottom right) is in the suit's ink,
            // large enough to read, and no other suit colour appears on the card.
            const Ink ink = set.inks.value(image.list);
            const QRect corner(0, 0, kSize.width() / 4, kSize.height() * 2 / 5);
            const QRect opposite(kSize.width() - corner.width(), kSize.height() - corner.height(),
                                 corner.width(), corner.height());
            EXPECT_GT(InkShare(picture, corner, ink), 0.12);
            EXPECT_GT(InkShare(picture, opposite, ink), 0.12);
            for (Ink other : {Ink::Red, Ink::Black, Ink::Blue, Ink::Green}) {
                if (other == ink || (other == Ink::Black))
                    continue; // dark edges of anti-aliased ink may read as black
                EXPECT_LT(InkShare(picture, picture.rect(), other), 0.002);
            }
        }
    }
}

// All pictures on one sheet, at table size and at the small size of a mini table, saved as
// screenshots/cards.png under the build folder for a person to look at.
TEST(CardArtTest, ContactSheet)
{
    const QSize big(120, 168), small(44, 62);
    const int gap = 8, columns = 13;
    const int bigRows = 4, sheetRows = bigRows + 1; // the four suits, then the back and alternates
    const int width = gap + columns * (big.width() + gap);
    const int height = gap + sheetRows * (big.height() + gap) + 2 * (small.height() + gap) + gap;
    QImage sheet(width, height, QImage::Format_ARGB32);
    sheet.fill(QColor(0x1f, 0x5e, 0x3d)); // table felt
    QPainter painter(&sheet);

    const auto draw = [&](const QString& file, QSize size, QPoint at) {
        QString error;
        const QImage picture = Render(file, size, &error);
        EXPECT_FALSE(picture.isNull()) << file.toStdString() << ": " << error.toStdString();
        painter.drawImage(at, picture);
    };
    const QList<CardImage> images = AllImages();
    for (int i = 0; i < 52; ++i)
        draw(FileOf(images[i]), big,
             QPoint(gap + (i % columns) * (big.width() + gap),
                    gap + (i / columns) * (big.height() + gap)));

    // Fifth row: the back, then the four-colour set's aces, kings and tens.
    const int row5 = gap + bigRows * (big.height() + gap);
    draw(FileOf(images[52]), big, QPoint(gap, row5));
    int column = 1;
    for (CardImage::List list : kSuitLists)
        for (int position : {12, 11, 8})
            draw(FileOf(CardImage{list, position}, QStringLiteral("four_color")), big,
                 QPoint(gap + column++ * (big.width() + gap), row5));

    // Two rows at mini-table size.
    const int smallTop = row5 + big.height() + gap;
    for (int i = 0; i < 53; ++i) {
        const int perRow = 27;
        draw(FileOf(images[i]), small,
             QPoint(gap + (i % perRow) * (small.width() + gap),
                    smallTop + (i / perRow) * (small.height() + gap)));
    }
    painter.end();

    const QString folder = QStringLiteral(QM_BINARY_DIR "/screenshots");
    ASSERT_TRUE(QDir().mkpath(folder));
    const QString path = folder + QStringLiteral("/cards.png");
    ASSERT_TRUE(sheet.save(path)) << path.toStdString();
}

} // namespace
