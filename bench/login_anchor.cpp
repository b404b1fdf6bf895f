// The anchor of x11_bench's login figure: a bare window of the client's size with a
// button "登入". Its click sends the same login request to the development backend
// (TESSARY_BENCH_ORIGIN, with TESSARY_BENCH_PASSWORD, TESSARY_BENCH_CAPTCHA and
// TESSARY_BENCH_CAPTCHA_ID) and, on the answer, shows what the home frame must draw
// at the least: the sidebar's entries, the four landing-card pictures from memory and
// the watermark.
//   login_anchor WIDTHxHEIGHT
// Prints "login-button X Y" (the button's centre on the screen) once shown, and
// "home-shown" once the home frame is up.
#include "component/watermark/watermark_painter.h"
#include "gui/embedded_picture.h"

#include <QApplication>
#include <QJsonDocument>
#include <QJsonObject>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QPainter>
#include <QPainterPath>
#include <QPushButton>
#include <QTimer>
#include <cstdio>

namespace {

// One window passes through two states, both driven by the event loop that main() enters last:
// first the button alone, then a BareHome child covering the whole window. The click handler posts
// the request and returns at once, and a second handler builds BareHome when the reply finishes.
// BareHome loads its pictures and prepares the watermark in its constructor, so that work falls
// between the answer and the "home-shown" line, while the drawing follows once the handler has
// returned to the event loop.
constexpr int kSidebarWidth = 150;
constexpr int kCardSide = 260;
constexpr int kCardGap = 30;

class BareHome : public QWidget
{
public:
    explicit BareHome(const QString &examCode, QWidget *parent) : QWidget(parent), m_watermark(loginData(examCode))
    {
        for (const char *name : {"exam", "lecture", "note", "psychology"})
            m_cards << embeddedPicture(QStringLiteral(":/assets/images/home_%1_pg.png").arg(QLatin1String(name)));
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.fillRect(rect(), QColor(0xF0, 0xF0, 0xF0));
        p.fillRect(QRect(0, 0, kSidebarWidth, height()), QColor(0xF5, 0xF5, 0xF5));
        QFont font(QStringLiteral("Noto Sans CJK SC"));
        font.setPixelSize(14);
        font.setWeight(QFont::DemiBold);
        p.setFont(font);
        p.setPen(Qt::black);
        const char *entries[] = {"面试模拟",   "讲义学习", "题本学习", "专业题库",
                                 "澄枫AI题库", "心理测试", "设置",     "用户手册"};
        // Each entry is 48 high with a gap of 10, hence the step of 58: the rows start at 10, 68,
        // 126 and so on, and the eighth ends at 464.
        int y = 10;
        for (const char *entry : entries) {
            p.drawText(QRect(50, y, kSidebarWidth - 50, 48), Qt::AlignVCenter, QString::fromUtf8(entry));
            y += 58;
        }
        p.setRenderHints(QPainter::Antialiasing | QPainter::SmoothPixmapTransform);
        // With a 150 wide sidebar the cards start at x = 190, 480, 770 and 1060, so the last one
        // ends at 1320, inside the default width of 1600.
        int x = kSidebarWidth + 40;
        for (const QImage &card : m_cards) {
            const QRectF box(x, 134, kCardSide, kCardSide);
            QPainterPath clip;
            clip.addRoundedRect(box, 10, 10);
            // The rounded clip must end with its card; left in place, the last one would also cut
            // off the watermark painted after the loop.
            p.save();
            p.setClipPath(clip);
            p.drawImage(box, card);
            p.restore();
            x += kCardSide + kCardGap;
        }
        // Painted last so that it lies over the sidebar and the cards.
        m_watermark.paint(p, size());
    }

private:
    // Static because the constructor calls it while initialising m_watermark; only the exam code
    // is filled in.
    static LoginData loginData(const QString &examCode)
    {
        LoginData data;
        data.examCode = examCode;
        return data;
    }
    QList<QImage> m_cards;
    WatermarkPainter m_watermark;
};

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    QSize size(1600, 900);
    // "1280x720" gives two parts and replaces the default; an argument that doesn't split into
    // exactly two leaves 1600x900.
    if (argc > 1) {
        const QStringList parts = QString::fromLocal8Bit(argv[1]).split(QLatin1Char('x'));
        if (parts.size() == 2)
            size = QSize(parts[0].toInt(), parts[1].toInt());
    }
    QWidget window;
    window.resize(size);
    auto *login = new QPushButton(QStringLiteral("登入"), &window);
    // At 1600x900 this is x = 650, y = 450: centred across, with the top edge on the middle line.
    login->setGeometry(size.width() / 2 - 150, size.height() / 2, 300, 44);
    QNetworkAccessManager net;
    QObject::connect(login, &QPushButton::clicked, &window, [&] {
        QNetworkRequest request{QUrl(qEnvironmentVariable("TESSARY_BENCH_ORIGIN") + "/base/student/login")};
        request.setHeader(QNetworkRequest::ContentTypeHeader, QStringLiteral("application/json"));
        const QJsonObject body{{QStringLiteral("password"), qEnvironmentVariable("TESSARY_BENCH_PASSWORD")},
                               {QStringLiteral("captcha"), qEnvironmentVariable("TESSARY_BENCH_CAPTCHA")},
                               {QStringLiteral("captchaId"), qEnvironmentVariable("TESSARY_BENCH_CAPTCHA_ID")}};
        QNetworkReply *reply = net.post(request, QJsonDocument(body).toJson(QJsonDocument::Compact));
        QObject::connect(reply, &QNetworkReply::finished, &window, [&window, login, reply] {
            // The reply is still emitting its signal here, so deletion is deferred to the event
            // loop and the body can still be read below.
            reply->deleteLater();
            const QJsonObject envelope = QJsonDocument::fromJson(reply->readAll()).object();
            // An empty or non-JSON body yields an empty object, so the default of -1 sends it down
            // the failure path too. The button then stays visible.
            if (envelope.value(QStringLiteral("code")).toInt(-1) != 0) {
                std::printf("login-failed\n");
                std::fflush(stdout);
                return;
            }
            const QString examCode = envelope.value(QStringLiteral("data"))
                                         .toObject()
                                         .value(QStringLiteral("phone"))
                                         .toString(QStringLiteral("13800138001"));
            login->hide();
            // The window owns the new widget. A child added to a window already on show stays
            // hidden until its own show().
            auto *home = new BareHome(examCode, &window);
            home->setGeometry(window.rect());
            home->show();
            std::printf("home-shown\n");
            std::fflush(stdout);
        });
    });
    window.show();
    // Runs from the event loop, after show(), because the position on the screen is needed.
    QTimer::singleShot(0, &window, [login] {
        const QPoint centre = login->mapToGlobal(login->rect().center());
        std::printf("login-button %d %d\n", centre.x(), centre.y());
        std::fflush(stdout);
    });
    return app.exec();
}
