#pragma once
// RadialLightItem: a soft pool of light, a radial gradient filling the ellipse inscribed in the
// item. The gradient is laid out in a square as wide as the item and squeezed to the item's
// height: its centre is the item's middle, its radius half the width, and its focal point lies on
// the vertical middle line at `focalY` (a share of the height).
//
// The gradient is painted once into an image, at `resolution` image pixels per item unit, and
// drawn from then on as that image, smoothly scaled. A light is smooth, so a reduced image (a
// quarter by default) looks as the full one does, costs a sixteenth of its memory, and a repaint
// of part of the screen over it copies pixels instead of working out the gradient per pixel
// again. The image is painted again only when the item's size or the gradient changes.
#include <QColor>
#include <QImage>
#include <QList>
#include <QQuickItem>
#include <QtQml/qqmlregistration.h>

class RadialLightItem : public QQuickItem {
    Q_OBJECT
    QML_ELEMENT
    // The gradient's stops: colours[i] at positions[i] (0: the focal point, 1: the rim). Both
    // lists change together in practice; each has its own signal.
    Q_PROPERTY(QList<QColor> colors READ colors WRITE setColors NOTIFY colorsChanged)
    Q_PROPERTY(QList<qreal> positions READ positions WRITE setPositions NOTIFY positionsChanged)
    Q_PROPERTY(qreal focalY READ focalY WRITE setFocalY NOTIFY focalYChanged)
    // How far inside the item's edge the ellipse ends, in units of the unsqueezed square.
    Q_PROPERTY(qreal inset READ inset WRITE setInset NOTIFY insetChanged)
    // Image pixels per item unit (at most 1).
    Q_PROPERTY(qreal resolution READ resolution WRITE setResolution NOTIFY resolutionChanged)
public:
    explicit RadialLightItem(QQuickItem* parent = nullptr);

    QList<QColor> colors() const { return colors_; }
    void setColors(const QList<QColor>& colors);
    QList<qreal> positions() const { return positions_; }
    void setPositions(const QList<qreal>& positions);
    qreal focalY() const { return focalY_; }
    void setFocalY(qreal focalY);
    qreal inset() const { return inset_; }
    void setInset(qreal inset);
    qreal resolution() const { return resolution_; }
    void setResolution(qreal resolution);

    // The light as drawn, at the item's size times `resolution` (a null image while the item has
    // no area or no stops).
    QImage Render() const;
    // How many times the image has been painted (each paints it in full).
    int renders() const { return renders_; }

signals:
    void colorsChanged();
    void positionsChanged();
    void focalYChanged();
    void insetChanged();
    void resolutionChanged();

protected:
    QSGNode* updatePaintNode(QSGNode* old, UpdatePaintNodeData* data) override;
    void geometryChange(const QRectF& newGeometry, const QRectF& oldGeometry) override;

private:
    // The image must be painted again before the next frame.
    void Invalidate();
    // Sets a property of the light: on a change the image is painted again and `changed` raised.
    template <typename T>
    void Assign(T& field, const T& value, void (RadialLightItem::*changed)());

    QList<QColor> colors_;
    QList<qreal> positions_;
    qreal focalY_ = 0.5;
    qreal inset_ = 0;
    qreal resolution_ = 0.25;
    bool stale_ = true;
    int renders_ = 0;
};
