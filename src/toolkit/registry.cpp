/*
 * Keeps one controller per type and tag, stamped on insertion with the route that owns it. Entries
 * leave the map only through dispose, which route removal and full clearing call key by key. A
 * Scope overrides the owner while it lives and then restores the previous one, so scopes can nest.
 */
#include "registry.h"

#include <vector>

Registry &Registry::instance()
{
    static Registry registry;
    return registry;
}

Controller *Registry::lookup(const Key &key) const
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return nullptr;
    // Null too when the controller was destroyed elsewhere; put then creates a new one over the
    // stale entry.
    return it->second.controller.data();
}

void Registry::insert(const Key &key, Controller *controller)
{
    m_entries[key] = Entry{controller, currentOwner()};
}

int Registry::currentOwner() const
{
    if (m_scope >= 0)
        return m_scope;
    return m_routeProvider ? m_routeProvider() : -1;
}

bool Registry::dispose(const Key &key)
{
    auto it = m_entries.find(key);
    if (it == m_entries.end())
        return false;
    // The entry is erased before onClose runs, so a lookup made from there no longer finds this
    // controller.
    QPointer<Controller> controller = it->second.controller;
    m_entries.erase(it);
    if (!controller)
        return false;
    controller->onClose();
    // Deferred: the controller may be the sender of the signal that led here.
    controller->deleteLater();
    return true;
}

void Registry::disposeRoute(int routeId)
{
    // Disposing erases from the map, which would invalidate the loop's iterator, so the keys are
    // copied out first.
    std::vector<Key> owned;
    for (const auto &[key, entry] : m_entries)
        if (entry.ownerRoute == routeId)
            owned.push_back(key);
    for (const Key &key : owned)
        dispose(key);
}

void Registry::clear()
{
    std::vector<Key> all;
    for (const auto &[key, entry] : m_entries)
        all.push_back(key);
    for (const Key &key : all)
        dispose(key);
}

Registry::Scope::Scope(int routeId) : m_previous(Registry::instance().m_scope)
{
    Registry::instance().m_scope = routeId;
}

Registry::Scope::~Scope()
{
    Registry::instance().m_scope = m_previous;
}
