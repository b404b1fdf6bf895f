#pragma once
// Value cells of the controllers. An Observable notifies only when its value
// changes, except for the very first assignment after creation (several "choose the
// same item again does nothing" rules rest on that). Lists, maps and sets notify
// on every change of their content.
#include <QList>
#include <QMap>
#include <QObject>
#include <QSet>
#include <functional>
#include <utility>

class ObservableBase : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    // Re-announce the current value (for values changed in place).
    void refresh() { emit changed(); }
signals:
    void changed();
};

template <typename T>
class Observable : public ObservableBase
{
public:
    explicit Observable(T initial = T{}) : m_value(std::move(initial)) { }

    const T &get() const { return m_value; }
    const T &operator()() const { return m_value; }
    operator const T &() const { return m_value; }

    void set(const T &value)
    {
        if (m_assigned && m_value == value)
            return;
        m_assigned = true;
        m_value = value;
        emit changed();
    }
    Observable &operator=(const T &value)
    {
        set(value);
        return *this;
    }

private:
    T m_value;
    bool m_assigned = false;
};

template <typename T>
class ObservableList : public ObservableBase
{
public:
    ObservableList() = default;

    const QList<T> &get() const { return m_items; }
    const QList<T> &operator()() const { return m_items; }
    qsizetype size() const { return m_items.size(); }
    bool isEmpty() const { return m_items.isEmpty(); }
    const T &at(qsizetype i) const { return m_items.at(i); }
    const T &operator[](qsizetype i) const { return m_items.at(i); }
    auto begin() const { return m_items.cbegin(); }
    auto end() const { return m_items.cend(); }

    void assign(QList<T> items)
    {
        m_items = std::move(items);
        emit changed();
    }
    void append(const T &item)
    {
        m_items.append(item);
        emit changed();
    }
    void replace(qsizetype i, const T &item)
    {
        m_items.replace(i, item);
        emit changed();
    }
    void removeAt(qsizetype i)
    {
        m_items.removeAt(i);
        emit changed();
    }
    void clear()
    {
        m_items.clear();
        emit changed();
    }

private:
    QList<T> m_items;
};

template <typename K, typename V>
class ObservableMap : public ObservableBase
{
public:
    const QMap<K, V> &get() const { return m_map; }
    bool contains(const K &key) const { return m_map.contains(key); }
    V value(const K &key, const V &fallback = V{}) const { return m_map.value(key, fallback); }
    qsizetype size() const { return m_map.size(); }

    void insert(const K &key, const V &value)
    {
        m_map.insert(key, value);
        emit changed();
    }
    void remove(const K &key)
    {
        m_map.remove(key);
        emit changed();
    }
    void clear()
    {
        m_map.clear();
        emit changed();
    }

private:
    QMap<K, V> m_map;
};

template <typename T>
class ObservableSet : public ObservableBase
{
public:
    const QSet<T> &get() const { return m_set; }
    bool contains(const T &v) const { return m_set.contains(v); }
    qsizetype size() const { return m_set.size(); }
    bool isEmpty() const { return m_set.isEmpty(); }

    void insert(const T &v)
    {
        m_set.insert(v);
        emit changed();
    }
    void remove(const T &v)
    {
        m_set.remove(v);
        emit changed();
    }
    void assign(QSet<T> values)
    {
        m_set = std::move(values);
        emit changed();
    }
    void clear()
    {
        m_set.clear();
        emit changed();
    }

private:
    QSet<T> m_set;
};

// Run `fn` now and again on every change of `source`, for as long as `context` lives.
template <typename F>
QMetaObject::Connection bindNow(ObservableBase &source, QObject *context, F fn)
{
    fn();
    return QObject::connect(&source, &ObservableBase::changed, context, std::move(fn));
}

// Run `fn` on every later change of `source`, for as long as `context` lives.
template <typename F>
QMetaObject::Connection onChange(ObservableBase &source, QObject *context, F fn)
{
    return QObject::connect(&source, &ObservableBase::changed, context, std::move(fn));
}
