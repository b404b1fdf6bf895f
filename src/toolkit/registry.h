#pragma once
// App-wide registry of controllers by type (and, optionally, by tag).
// `put` creates a controller on first request and returns the same one after; the
// controller's onInit runs when the registry creates it and onClose when the
// registry disposes it. A controller belongs to the route that was being built (or
// was on top) when it was created, and is disposed when that route is removed.
#include <QObject>
#include <QPointer>
#include <QString>
#include <functional>
#include <map>
#include <typeindex>
#include <utility>

class Controller : public QObject
{
    Q_OBJECT
public:
    using QObject::QObject;
    virtual void onInit() { }
    virtual void onClose() { }
};

class Registry
{
public:
    static Registry &instance();

    template <typename T>
    T *put(const QString &tag = {})
    {
        const Key key{std::type_index(typeid(T)), tag};
        if (Controller *existing = lookup(key))
            return static_cast<T *>(existing);
        auto *created = new T();
        insert(key, created);
        created->onInit();
        return created;
    }

    template <typename T>
    T *find(const QString &tag = {}) const
    {
        return static_cast<T *>(lookup({std::type_index(typeid(T)), tag}));
    }

    template <typename T>
    bool isRegistered(const QString &tag = {}) const
    {
        return find<T>(tag) != nullptr;
    }

    // Disposes the controller of that type and tag, if registered.
    template <typename T>
    bool remove(const QString &tag = {})
    {
        return dispose({std::type_index(typeid(T)), tag});
    }

    // Disposes every controller that the given route registered.
    void disposeRoute(int routeId);
    // Disposes everything (tests, shutdown).
    void clear();

    // The navigator tells the registry which route is on top; controllers created
    // outside an explicit scope belong to it.
    void setCurrentRouteProvider(std::function<int()> provider) { m_routeProvider = std::move(provider); }

    // While a Scope lives, new controllers belong to the given route (used while a
    // route's widgets are built, before the route is on the stack).
    class Scope
    {
    public:
        explicit Scope(int routeId);
        ~Scope();
        Scope(const Scope &) = delete;
        Scope &operator=(const Scope &) = delete;

    private:
        int m_previous;
    };

private:
    using Key = std::pair<std::type_index, QString>;
    struct Entry
    {
        QPointer<Controller> controller;
        int ownerRoute = -1;
    };

    Controller *lookup(const Key &key) const;
    void insert(const Key &key, Controller *controller);
    bool dispose(const Key &key);
    int currentOwner() const;

    std::map<Key, Entry> m_entries;
    std::function<int()> m_routeProvider;
    int m_scope = -1;
};
