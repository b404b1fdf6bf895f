#pragma once
// Icons of the public Material icon set, drawn from the icon font compiled into the
// program's resources. Names are the set's names ("menu_book"); an "_outlined"
// name falls back to the outline variant or the base glyph, which this font has.
#include <QColor>
#include <QFont>
#include <QIcon>
#include <QLabel>
#include <QPixmap>
#include <QString>

namespace MaterialIcons {
QString glyph(const QString &name);
bool exists(const QString &name);
QFont font(qreal pixelSize, const QString &name = QString()); // the face that draws `name`
QPixmap pixmap(const QString &name, qreal pixelSize, const QColor &color, qreal devicePixelRatio = 2.0);
QIcon icon(const QString &name, qreal pixelSize, const QColor &color);
} // namespace MaterialIcons

// A label that shows one icon.
class IconLabel : public QLabel
{
    Q_OBJECT
public:
    IconLabel(const QString &name, qreal pixelSize, const QColor &color, QWidget *parent = nullptr);
    void setIcon(const QString &name);
    void setColor(const QColor &color);
    void setIconSize(qreal pixelSize);
    QString iconName() const { return m_name; }

private:
    void apply();
    QString m_name;
    qreal m_size;
    QColor m_color;
};
