#pragma once
// The app-wide toast overlay: one message at a time, above every route, kept
// across route changes, letting clicks through. Two kinds: the styled hint
// (centred dark box with an icon) and the facility's plain text toast.
#include <QColor>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QTimer>

class QWidget;

class Toast : public QObject
{
    Q_OBJECT
public:
    enum class Kind { Hint, Plain };

    // The theme sets these at start-up (installAppHooks); the toolkit has no palette.
    struct Colors
    {
        QColor hintFill;
        QColor plainFill;
        QColor shadow; // each ring of the hint's soft shadow
        QColor text;   // text and icon
    };

    static Toast &instance();
    void setColors(const Colors &colors) { m_colors = colors; }

    // The window that shows toasts; without one, toasts are tracked but not drawn.
    void attach(QWidget *window);

    void showHint(const QString &text);
    void showPlain(const QString &text);
    void closeAll();

    bool isShowing() const { return m_showing; }
    QString currentText() const { return m_text; }
    Kind currentKind() const { return m_kind; }
    QWidget *widget() const;

signals:
    void shown(const QString &text, Toast::Kind kind);
    void closed();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Toast();
    void show(const QString &text, Kind kind, int durationMs);
    void place();

    Colors m_colors;
    QPointer<QWidget> m_window;
    QPointer<QWidget> m_box;
    QTimer m_timer;
    QString m_text;
    Kind m_kind = Kind::Hint;
    bool m_showing = false;
};
