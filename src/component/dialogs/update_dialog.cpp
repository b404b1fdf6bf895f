/*
 * Prompts for an update and carries it from download through the signature check and the
 * installer's run to the end of the process. The widgets are built once; afterwards redraw()
 * derives what they show from the downloading flag, the error flag and the progress, so handlers
 * change those first and then call it. The start button launches a coroutine that can outlive the
 * dialog, which is why it keeps its own copy of the environment and checks that the dialog still
 * exists before touching it after a wait. Failures of the download, the check or the launch, a
 * cancel included, meet in one catch block that offers a retry and cleans up.
 */
#include "update_dialog.h"

#include "gui/accessible.h"
#include "gui/icons.h"
#include "gui/navigator.h"
#include "installer_download.h"
#include "theme/ui_kit.h"
#include "theme/ui_theme.h"
#include "toolkit/app_error.h"
#include "toolkit/console.h"
#include "toolkit/delay.h"
#include "toolkit/hint.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QLabel>
#include <QPainter>
#include <QPainterPath>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>

namespace {

// The dialog's sizes are plain pixels.
constexpr int kWidth = 500;
constexpr int kPadding = 24;
constexpr int kRadius = 8;
constexpr int kIconSize = 48;
// Finer than whole percents, so the bar moves between two changes of the label: a progress of
// 0.4567 gives step 456 and the text 45%.
constexpr int kProgressSteps = 1000;
// Counts stretches as well as buttons: 0 stretch, 1 cancel, 2 exit, 3 stretch, 4 start, 5 stretch.
// Adding or moving an item in build() means changing this index.
constexpr int kMiddleStretch = 3; // index of the room between the two buttons in their row

// A centred, wrapping line of the dialog's text.
QLabel *textLabel(const QString &text, int pixelSize, bool bold, QWidget *parent)
{
    kit::TextStyle style = kit::centredText(pixelSize);
    style.weight = bold ? QFont::Bold : QFont::Normal;
    return kit::textLabel(text, style, parent);
}

// The dialog's two button looks: flat in the primary colour, and filled.
QPushButton *textButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    kit::styleButton(button,
                     {.text = UiTheme::primary(),
                      .hovered = UiTheme::dialogs().textButtonHovered,
                      .pressed = UiTheme::dialogs().textButtonPressed,
                      .radius = 20,
                      .padding = QMargins(12, 10, 12, 10),
                      .fontPixels = 14});
    return button;
}

QPushButton *filledButton(const QString &name, QWidget *parent)
{
    auto *button = new QPushButton(parent);
    button->setObjectName(name);
    const QColor accent = UiTheme::dialogs().updateAccent;
    // The hover and pressed grounds derive from the accent: 110 raises its brightness by a tenth,
    // 115 divides it by 1.15.
    kit::styleButton(button,
                     {.ground = accent,
                      .text = UiTheme::dialogs().onFilled,
                      .hovered = accent.lighter(110),
                      .pressed = accent.darker(115),
                      .radius = 20,
                      .padding = QMargins(24, 12, 24, 12),
                      .fontPixels = 14});
    return button;
}

} // namespace

UpdateDialog::UpdateDialog(VersionInfo info, UpdateEnvironment environment, QWidget *parent)
    : QWidget(parent)
    , m_info(std::move(info))
    , m_env(std::move(environment))
    , m_download(new InstallerDownload(m_env.receiveTimeoutMs, m_env.maxInstallerBytes, this))
{
    // The name comes first because the style sheet below is built from objectName().
    // WA_StyledBackground is needed for a QWidget subclass to paint a style sheet's background at
    // all.
    setObjectName(QStringLiteral("update_dialog"));
    setAttribute(Qt::WA_StyledBackground);
    setStyleSheet(kit::panelStyleSheet(objectName(), UiTheme::surface(), kRadius));
    connect(m_download, &InstallerDownload::progress, this, &UpdateDialog::onProgress);
    // build() must precede redraw(), which uses the widgets without checking them for null.
    build();
    redraw();
}

UpdateDialog::~UpdateDialog()
{
    // A running download fails at once and its coroutine sees the dialog gone.
    m_disposed = true;
    // The abort resumes the waiting coroutine inside this call, while its QPointer to the dialog
    // is still set. The flag set just before is what keeps its catch block away from the widgets.
    m_download->cancel(QStringLiteral("Dialog disposed"));
}

QSize UpdateDialog::sizeHint() const
{
    // Fixed width; the height that the wrapped texts need at that width.
    const int height =
        layout()->hasHeightForWidth() ? layout()->totalHeightForWidth(kWidth) : layout()->totalSizeHint().height();
    return QSize(kWidth, height);
}

QSize UpdateDialog::minimumSizeHint() const
{
    return sizeHint();
}

// The prompt is not meant to be skipped: a click on the barrier does not dismiss it, and onWillPop
// answers false. The dialog's own exit button ends the process instead of closing the route.
RouteOptions UpdateDialog::routeOptions()
{
    RouteOptions options;
    options.name = QStringLiteral("UpdateDialog");
    options.kind = RouteKind::Dialog;
    options.barrierDismissible = false;
    options.onWillPop = [] { return false; };
    return options;
}

QCoro::Task<> UpdateDialog::open(VersionInfo info)
{
    // Built before the co_await: g++ 12 destroys a capturing lambda written inside a
    // co_await expression twice.
    RouteBuilder builder = [info] { return new UpdateDialog(info); };
    RouteOptions options = routeOptions();
    co_await Navigator::instance().showDialog(std::move(builder), std::move(options));
}

void UpdateDialog::build()
{
    setFixedWidth(kWidth);
    auto *column = new QVBoxLayout(this);
    column->setContentsMargins(kPadding, kPadding, kPadding, kPadding);
    column->setSpacing(0);

    auto *icon = new IconLabel(QStringLiteral("system_update"), kIconSize, UiTheme::dialogs().updateAccent, this);
    icon->setObjectName(QStringLiteral("update_icon"));
    column->addWidget(icon, 0, Qt::AlignHCenter);
    column->addSpacing(16);
    auto *title = textLabel(QStringLiteral("发现新版本 %1").arg(m_info.appVersion), 20, true, this);
    title->setObjectName(QStringLiteral("update_title"));
    column->addWidget(title);
    column->addSpacing(16);
    const QString text = m_env.systemPackages
        ? QStringLiteral("请通过系统的软件源（.deb 软件包）安装新版本 %1，安装后重新打开本程序。")
              .arg(m_info.appVersion)
        : QStringLiteral("为了确保软件的稳定性和功能完整性，请更新到最新版本。");
    auto *message = textLabel(text, 16, false, this);
    message->setObjectName(QStringLiteral("update_message"));
    column->addWidget(message);
    column->addSpacing(24);
    // Read as an alert dialog: its title, then its message, as it opens.
    describeAsDialog(this, QAccessible::AlertMessage, title->text(), text);

    // Bar and percentage share one container so that redraw() can hide both together; a hidden
    // widget takes no room in the column.
    m_progressBox = new QWidget(this);
    auto *progressColumn = new QVBoxLayout(m_progressBox);
    progressColumn->setContentsMargins(0, 0, 0, 0);
    progressColumn->setSpacing(16);
    m_bar = new QProgressBar(m_progressBox);
    m_bar->setObjectName(QStringLiteral("update_progress"));
    m_bar->setRange(0, kProgressSteps);
    m_bar->setTextVisible(false);
    m_bar->setFixedHeight(4);
    m_bar->setStyleSheet(QStringLiteral("QProgressBar { border: none; background: %1; border-radius: 2px; }"
                                        "QProgressBar::chunk { background: %2; border-radius: 2px; }")
                             .arg(UiTheme::dialogs().progressTrack.name(), UiTheme::primary().name()));
    progressColumn->addWidget(m_bar);
    m_percent = textLabel(QString(), 14, false, m_progressBox);
    m_percent->setObjectName(QStringLiteral("update_percent"));
    progressColumn->addWidget(m_percent);
    column->addWidget(m_progressBox);

    // This line has a fixed text; the particular reason for a failure goes to the toast and the
    // console.
    m_error = textLabel(QStringLiteral("下载失败，请检查网络连接后重试"), 14, false, this);
    m_error->setObjectName(QStringLiteral("update_error"));
    QPalette red = m_error->palette();
    red.setColor(QPalette::WindowText, UiTheme::dialogs().updateError);
    m_error->setPalette(red);
    column->addWidget(m_error);
    column->addSpacing(24);

    // Kept as a member because redraw() changes one of its stretches later.
    m_buttonRow = new QHBoxLayout;
    auto *row = m_buttonRow;
    row->setSpacing(0);
    m_cancel = textButton(QStringLiteral("update_cancel"), this);
    m_cancel->setText(QStringLiteral("取消下载"));
    m_exit = textButton(QStringLiteral("update_exit"), this);
    m_start = filledButton(QStringLiteral("update_start"), this);
    // Buttons spaced evenly: equal room before, between and after them.
    row->addStretch(1);
    row->addWidget(m_cancel);
    row->addWidget(m_exit);
    row->addStretch(1);
    row->addWidget(m_start);
    row->addStretch(1);
    column->addLayout(row);

    connect(m_cancel, &QPushButton::clicked, this, &UpdateDialog::cancelDownload);
    connect(m_exit, &QPushButton::clicked, this, [this] { m_env.exitProcess(0); });
    // The returned task is dropped on purpose: a QCoro task starts at once and runs on without its
    // Task object. Its exceptions have no receiver here, so the coroutine handles them itself.
    connect(m_start, &QPushButton::clicked, this, [this] { _downloadAndInstall(); });
}

// Three looks result: idle (exit and start), downloading (progress and cancel), and failed (error
// line, with exit and start relabelled as skip and retry). With systemPackages the start button
// stays hidden, leaving exit alone in the centre.
void UpdateDialog::redraw()
{
    m_progressBox->setVisible(m_isDownloading);
    m_bar->setValue(int(m_progress * kProgressSteps));
    m_percent->setText(QStringLiteral("正在下载 %1%").arg(int(m_progress * 100)));
    m_error->setVisible(m_hasError);
    m_cancel->setVisible(m_isDownloading);
    m_exit->setVisible(!m_isDownloading);
    m_start->setVisible(!m_isDownloading && !m_env.systemPackages);
    m_exit->setText(m_hasError ? QStringLiteral("暂不更新") : QStringLiteral("退出"));
    m_start->setText(m_hasError ? QStringLiteral("重试") : QStringLiteral("立即更新"));
    // Even spacing of the visible buttons: the room between two buttons goes away
    // when only "取消下载" shows, which then sits in the middle.
    m_buttonRow->setStretch(kMiddleStretch, m_isDownloading || m_env.systemPackages ? 0 : 1);
    // Comes after the visibility and text changes, since the height in sizeHint() depends on which
    // widgets show and how their text wraps.
    adjustSize();
    // The navigator centres dialog content by its size: ask it to place it again.
    if (QWidget *host = Navigator::instance().host())
        QCoreApplication::postEvent(host, new QEvent(QEvent::LayoutRequest));
}

void UpdateDialog::onProgress(qint64 received, qint64 total)
{
    // Drops a progress signal that arrives after a cancel or failure, which would otherwise bring
    // back an old value.
    if (!m_isDownloading)
        return;
    // The division needs no guard: InstallerDownload emits progress only when the total is above
    // zero.
    m_progress = double(received) / double(total);
    redraw();
}

void UpdateDialog::cancelDownload()
{
    m_isDownloading = false;
    m_progress = 0;
    redraw();
    // Aborting resumes the waiting coroutine, whose catch block then sets the error flag. A
    // cancelled download thus ends in the failed look with a retry button, and its reason,
    // matching no toast rule, is appended to the general failure text.
    m_download->cancel(QStringLiteral("用户取消下载"));
}

QCoro::Task<> UpdateDialog::_downloadAndInstall()
{
    if (m_env.systemPackages)
        co_return; // the system's package source installs it
    // Becomes null once the dialog is destroyed, so the coroutine can tell after a wait whether
    // its members may still be used.
    QPointer<UpdateDialog> self(this);
    m_isDownloading = true;
    m_hasError = false;
    m_progress = 0;
    m_targetPath.clear();
    redraw();

    QString target;
    QString privateFolder; // made by this download: everything in it is the client's own
    // A copy in the coroutine's frame: its shared pointers keep the verifier and the runner alive
    // even if the dialog goes while the installer runs.
    const UpdateEnvironment env = m_env;
    try {
        // Both address checks come before the folder is made, so a bad link throws with
        // privateFolder still empty and leaves nothing to clean up.
        const QUrl url = InstallerDownload::parseAddress(m_info.appUrlWin);
        const QString name = InstallerDownload::fileNameOf(url);
        // Each attempt gets a new folder. A retry therefore cannot collide with an earlier file,
        // which download() would refuse to open.
        privateFolder = InstallerDownload::makePrivateFolder(env.downloadFolder);
        target = InstallerDownload::targetPath(privateFolder, name);
        m_targetPath = target;
        co_await m_download->download(url, target);
        const QFileInfo file(target);
        if (!file.exists())
            throw AppError(QStringLiteral("下载文件不存在"));
        // A reply with status 200 and an empty body counts as a completed download, so it is
        // caught here.
        if (file.size() == 0)
            throw AppError(QStringLiteral("下载文件大小为0"));
        // Must stay between the download and the run: a refusal throws into the catch below, which
        // deletes the file before anything has started it.
        env.verifier->verify(target);
        co_await env.runner->run(target);
    } catch (const std::exception &e) {
        const QString error = errorText(e);
        // The order matters: m_disposed may be read only once self is known to be non-null.
        const bool shown = self && !m_disposed;
        if (shown) {
            m_hasError = true;
            m_isDownloading = false;
            redraw();
            // The toast is chosen by searching the text: a server answer of 404 becomes the "file
            // does not exist" message. Changing an error text can therefore change the toast.
            toPlainToast(downloadFailureToast(error));
            console(QStringLiteral("下载失败: %1").arg(error));
        }
        // A partial or refused file never stays behind, also when the dialog went.
        // Only the folder this download made is touched: nothing else is removed.
        if (!privateFolder.isEmpty()) {
            QFile leftover(target);
            if (leftover.exists() && !leftover.remove())
                console(QStringLiteral("清理失败的下载文件失败: %1").arg(leftover.errorString()));
            // Removes the folder only when it is empty, so it has to follow the file's removal; if
            // that failed, the folder stays too.
            QDir().rmdir(privateFolder);
        }
        // Leaves before the exit below: after a failure the process keeps running, and the dialog,
        // if still there, offers the retry.
        co_return;
    }
    // If the dialog went while the installer ran, the process is left running.
    if (!self || m_disposed)
        co_return;
    toPlainToast(QStringLiteral("下载完成，请按照提示完成安装"));
    co_await sleep(env.finishDelayMs);
    // Uses the local copy, so this works even if the dialog is destroyed during the delay.
    env.exitProcess(0);
}
