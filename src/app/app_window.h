#pragma once
#include <QWidget>

// The one main window: the route stack fills it, the toast overlay lies above.
class AppWindow : public QWidget
{
    Q_OBJECT
public:
    explicit AppWindow(QWidget *parent = nullptr);
    QWidget *routeHost() const { return m_host; }

    // Takes the window out of full-screen, maximised or minimised state, sizes it
    // and centres it on its screen.
    void prepare(const QSize &size);

protected:
    void resizeEvent(QResizeEvent *event) override;

private:
    QWidget *m_host;
};
