#include "table/radial_light_item.h"

#include <QPainter>
#include <QQuickWindow>
#include <QRadialGradient>
#include <QSGImageNode>
#include <QSGTexture>

#include <algorithm>
#include <cmath>

RadialLightItem::RadialLightItem(QQuickItem* parent) : QQuickItem(parent)
{
    setFlag(ItemHasContents, true);
}

template <typename T>
void RadialLightItem::Assign(T& field, const T& value, void (RadialLightItem::*changed)())
{
    if (field == value)
        return;
    field = value;
    Invalidate();
    emit(this->*changed)();
}

void RadialLightItem::setColors(const QList<QColor>& colors)
{
    Assign(colors_, colors, &RadialLightItem::colorsChanged);
}

void RadialLightItem::setPositions(const QList<qreal>& positions)
{
    Assign(positions_, positions, &RadialLightItem::positionsChanged);
}

void RadialLightItem::setFocalY(qreal focalY)
{
    Assign(focalY_, focalY, &RadialLightItem::focalYChanged);
}

void RadialLightItem::setInset(qreal inset)
{
    Assign(inset_, inset, &RadialLightItem::insetChanged);
}

void RadialLightItem::setResolution(qreal resolution)
{
    // A resolution above 1 would only cost memory; none at all draws nothing.
    Assign(resolution_, std::clamp<qreal>(resolution, 0.01, 1.0), &RadialLightItem::resolutionChanged);
}

void RadialLightItem::Invalidate()
{
    stale_ = true;
    update();
}

void RadialLightItem::geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry)
{
    QQuickItem::geometryChange(newGeometry, oldGeometry);
    // A move alone keeps the image; a new size needs a new one.
    if (newGeometry.size() != oldGeometry.size())
        Invalidate();
}

QImage RadialLightItem::Render() const
{
    const qreal w = width(), h = height();
    if (w <= 0 || h <= 0 || colors_.isEmpty())
        return {};
    const QSize size(std::max(1, int(std::ceil(w * resolution_))), std::max(1, int(std::ceil(h * resolution_))));
    QImage image(size, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);

    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // From item units to image pixels, then from the unsqueezed square (w x w) to the item.
    p.scale(size.width() / w, size.height() / h);
    p.scale(1, h / w);
    const QPointF centre(w / 2, w / 2);
    QRadialGradient gradient(centre, w / 2, QPointF(w / 2, focalY_ * w));
    for (qsizetype i = 0; i < colors_.size(); ++i) {
        // A stop without a position of its own spreads evenly.
        const qreal at = i < positions_.size() ? positions_[i] : (colors_.size() > 1 ? qreal(i) / qreal(colors_.size() - 1) : 0);
        gradient.setColorAt(std::clamp<qreal>(at, 0, 1), colors_[i]);
    }
    p.setPen(Qt::NoPen);
    p.setBrush(gradient);
    const qreal r = std::max<qreal>(0, w / 2 - inset_);
    p.drawEllipse(centre, r, r);
    return image;
}

QSGNode* RadialLightItem::updatePaintNode(QSGNode* old, UpdatePaintNodeData*)
{
    auto* node = static_cast<QSGImageNode*>(old);
    if (stale_ || !node) {
        // The node owns its texture: a new image comes with a new node, and the old node takes
        // its texture with it.
        delete node;
        node = nullptr;
        stale_ = false;
        const QImage image = Render();
        if (image.isNull())
            return nullptr;
        ++renders_;
        node = window()->createImageNode();
        node->setTexture(window()->createTextureFromImage(image));
        node->setOwnsTexture(true);
        node->setFiltering(QSGTexture::Linear);
    }
    node->setRect(boundingRect());
    return node;
}
