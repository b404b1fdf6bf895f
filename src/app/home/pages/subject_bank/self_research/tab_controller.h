#pragma once
// The selected category tab. A switch notifies twice: once while the index is
// changing, once when it has settled; listeners act on the settled one.
#include <QObject>

class TabController : public QObject
{
    Q_OBJECT
public:
    explicit TabController(int length, QObject *parent = nullptr) : QObject(parent), m_length(length) { }

    int length() const { return m_length; }
    int index() const { return m_index; }
    int previousIndex() const { return m_previous; }
    bool indexIsChanging() const { return m_changing; }

    void animateTo(int index)
    {
        if (index < 0 || index >= m_length || index == m_index)
            return;
        m_previous = m_index;
        m_index = index;
        m_changing = true;
        emit changed();
        m_changing = false;
        emit changed();
    }

signals:
    void changed();

private:
    int m_length;
    int m_index = 0;
    int m_previous = 0;
    bool m_changing = false;
};
