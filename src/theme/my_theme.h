#pragma once
// The catalogue of named themes. The running application keeps the default scheme;
// the catalogue entry chosen at start-up only builds its theme data.
#include <QColor>
#include <QString>
#include <memory>
#include <vector>

enum class Brightness { Light, Dark };

struct ThemeData
{
    QString fontFamily;
    Brightness brightness = Brightness::Light;
    QColor seed;
    QColor primary;
    QColor onPrimary;
    QColor surface;
    QColor onSurface;
    QColor scaffoldBackground;
    QColor tabIndicator;
    QColor tabLabel;
    QColor scrollbarThumb;
};

class MyTheme
{
public:
    virtual ~MyTheme() = default;
    virtual QString name() const { return QStringLiteral("默认"); }
    virtual Brightness brightness() const { return Brightness::Light; }
    virtual QColor primary() const { return QColor(0x67, 0x50, 0xA4); }
    virtual QColor background() const { return QColor(0xFE, 0xF7, 0xFF); }
    virtual QColor onBackground() const { return QColor(0x1D, 0x1B, 0x20); }
    virtual QColor onPrimary() const { return Qt::white; }
    ThemeData theme() const;
};

class MyDark : public MyTheme
{
public:
    Brightness brightness() const override { return Brightness::Dark; }
    QColor primary() const override { return QColor(0xD0, 0xBC, 0xFF); }
    QColor background() const override { return QColor(0x14, 0x12, 0x18); }
    QColor onBackground() const override { return QColor(0xE6, 0xE0, 0xE9); }
    QColor onPrimary() const override { return QColor(0x38, 0x1E, 0x72); }
};

// The six named entries, in catalogue order.
std::vector<std::shared_ptr<MyTheme>> themeCatalogue();
// The entry whose name equals `name`, else "亮色".
std::shared_ptr<MyTheme> chooseTheme(const QString &name);
