// The table's lights in a real offscreen window: drawn from an image painted once at a quarter of
// their size, they look like the radial gradient painted at full size, and the image is painted
// again only when the light's size or gradient changes.
#include "table/radial_light_item.h"

#include "support/quick_view.h"

#include <QPainter>
#include <QQuickView>
#include <QRadialGradient>
#include <gtest/gtest.h>

#include <algorithm>
#include <cstdlib>
#include <memory>

namespace {

class RadialLightView : public ::testing::Test {
protected:
    std::unique_ptr<QQuickView> view;
    RadialLightItem* light = nullptr;

    void SetUp() override
    {
        qm::test::ViewSetup setup;
        setup.size = QSize(640, 340);
        std::string why;
        view = qm::test::OpenView(QUrl::fromLocalFile(QStringLiteral(QM_SOURCE_DIR "/tests/table_view/LightHost.qml")), setup, &why);
        ASSERT_TRUE(view) << why;
        light = qobject_cast<RadialLightItem*>(qm::test::FindItem(view->rootObject(), QStringLiteral("light")));
        ASSERT_NE(light, nullptr);
    }

    // The same light as the vector shape drew it: the gradient in a square as wide as the item,
    // squeezed to its height, painted per pixel at full size over black.
    QImage Reference() const
    {
        QImage image(view->size(), QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::black);
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        const qreal w = light->width(), h = light->height();
        p.translate(light->x(), light->y());
        p.scale(1, h / w);
        QRadialGradient gradient(QPointF(w / 2, w / 2), w / 2, QPointF(w / 2, light->focalY() * w));
        const QList<QColor> colors = light->colors();
        const QList<qreal> positions = light->positions();
        for (qsizetype i = 0; i < colors.size(); ++i)
            gradient.setColorAt(positions[i], colors[i]);
        p.setPen(Qt::NoPen);
        p.setBrush(gradient);
        p.drawEllipse(QPointF(w / 2, w / 2), w / 2 - light->inset(), w / 2 - light->inset());
        return image;
    }
};

// The largest difference of one colour channel between two images of one size.
int LargestDifference(const QImage& a, const QImage& b)
{
    const QImage x = a.convertToFormat(QImage::Format_RGB32), y = b.convertToFormat(QImage::Format_RGB32);
    int largest = 0;
    for (int row = 0; row < x.height(); ++row)
        for (int col = 0; col < x.width(); ++col) {
            const QRgb p = x.pixel(col, row), q = y.pixel(col, row);
            largest = std::max({largest, std::abs(qRed(p) - qRed(q)), std::abs(qGreen(p) - qGreen(q)), std::abs(qBlue(p) - qBlue(q))});
        }
    return largest;
}

TEST_F(RadialLightView, LooksLikeTheGradientPaintedAtFullSize)
{
    const QImage shown = qm::test::GrabFrame(*view);
    ASSERT_EQ(shown.size(), view->size());
    // Bright at the focal point, dark outside the ellipse: the light is there, where it belongs.
    EXPECT_GT(qRed(shown.pixel(20 + 300, 30 + int(0.42 * 280))), 200);
    EXPECT_EQ(qRed(shown.pixel(25, 35)), 0);
    // A smooth gradient scaled up from a quarter of its size: a few levels apart at most,
    // where 8-bit banding falls differently; a moved focal point or squeeze would be far more.
    EXPECT_LE(LargestDifference(shown, Reference()), 6);
}

TEST_F(RadialLightView, PaintsItsImageOnlyWhenItsSizeOrGradientChanges)
{
    qm::test::GrabFrame(*view);
    EXPECT_EQ(light->renders(), 1);
    // Of a quarter of the item's size in each direction.
    EXPECT_EQ(light->Render().size(), QSize(150, 70));

    // Moved and redrawn: the same image.
    light->setX(10);
    qm::test::GrabFrame(*view);
    view->rootObject()->setProperty("color", QColor(Qt::darkBlue));
    qm::test::GrabFrame(*view);
    EXPECT_EQ(light->renders(), 1);

    // A new size, a new gradient: painted again, once each.
    light->setWidth(400);
    qm::test::GrabFrame(*view);
    EXPECT_EQ(light->renders(), 2);
    EXPECT_EQ(light->Render().size(), QSize(100, 70));
    light->setFocalY(0.5);
    qm::test::GrabFrame(*view);
    EXPECT_EQ(light->renders(), 3);

    // No area: nothing to paint, and nothing drawn.
    light->setHeight(0);
    EXPECT_TRUE(light->Render().isNull());
    EXPECT_EQ(qRed(qm::test::GrabFrame(*view).pixel(210, 170)), 0);
}

} // namespace
