#pragma once
// The user guide tab: the header bar, then a spinner, the error view, the card that
// opens the guide in the browser, or the view for an empty address.
#include "app/home/pages/common/lazy_page.h"
#include "app/home/sidebar/sidebar_tree.h"

#include <QPointer>
#include <QWidget>

class ElidedLabel;
class SnackBar;
class UserGuideLogic;

class UserGuidePage : public LazyPage
{
    Q_OBJECT
public:
    explicit UserGuidePage(QWidget *parent = nullptr);

    // The sidebar entry "用户手册" with a new page.
    static SidebarTreePtr newThis();

protected:
    void resizeEvent(QResizeEvent *) override;

private:
    void initState() override;
    QWidget *buildErrorView(QWidget *parent);
    QWidget *buildCardView(QWidget *parent);
    QWidget *buildEmptyView(QWidget *parent);
    void showCurrentView();
    void openGuide();

    QPointer<UserGuideLogic> m_logic;
    QWidget *m_loadingView = nullptr;
    QWidget *m_errorView = nullptr;
    QWidget *m_cardView = nullptr;
    QWidget *m_emptyView = nullptr;
    QWidget *m_card = nullptr;
    class QLabel *m_errorText = nullptr;
    ElidedLabel *m_address = nullptr;
    SnackBar *m_snackBar = nullptr;
};
