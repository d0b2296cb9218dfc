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

void RadialLightItem::setColors(const QList<QColor>& colors)
{
    if (colors_ == colors)
        return;
    colors_ = colors;
    Invalidate();
    emit colorsChanged();
}

void RadialLightItem::setPositions(const QList<qreal>& positions)
{
    if (positions_ == positions)
        return;
    positions_ = positions;
    Invalidate();
    emit positionsChanged();
}

void RadialLightItem::setFocalY(qreal focalY)
{
    if (focalY_ == focalY)
        return;
    focalY_ = focalY;
    Invalidate();
    emit focalYChanged();
}

void RadialLightItem::setInset(qreal inset)
{
    if (inset_ == inset)
        return;
    inset_ = inset;
    Invalidate();
    emit insetChanged();
}

void RadialLightItem::setResolution(qreal resolution)
{
    // A resolution above 1 would only cost memory; none at all draws nothing.
    resolution = std::clamp<qreal>(resolution, 0.01, 1.0);
    if (resolution_ == resolution)
        return;
    resolution_ = resolution;
    Invalidate();
    emit resolutionChanged();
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
