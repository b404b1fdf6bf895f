/*
 * Pins down when observables emit changed, counting emissions with a QSignalSpy on the signal they
 * inherit from ObservableBase. A single value filters out an equal assignment once it has been
 * set, whereas the containers also signal for calls that leave their content as it was. The last
 * test covers the helper that runs a callback immediately and again on each notification.
 */
#include "toolkit/observable.h"

#include <QSignalSpy>
#include <gtest/gtest.h>

TEST(Observable, FirstAssignmentNotifiesEvenWhenEqual)
{
    Observable<int> value(5);
    QSignalSpy spy(&value, &ObservableBase::changed);
    value.set(5);
    EXPECT_EQ(spy.count(), 1);
    value.set(5);
    EXPECT_EQ(spy.count(), 1) << "an equal value after the first assignment notifies nobody";
    value.set(6);
    EXPECT_EQ(spy.count(), 2);
    EXPECT_EQ(value(), 6);
}

TEST(Observable, ContainersNotifyOnEveryChange)
{
    ObservableList<int> list;
    ObservableMap<int, QString> map;
    ObservableSet<QString> set;
    QSignalSpy listSpy(&list, &ObservableBase::changed);
    QSignalSpy mapSpy(&map, &ObservableBase::changed);
    QSignalSpy setSpy(&set, &ObservableBase::changed);

    list.assign({1, 2});
    list.assign({1, 2}); // same content still notifies
    list.append(3);
    list.clear();
    map.insert(1, QStringLiteral("a"));
    map.insert(1, QStringLiteral("a"));
    set.insert(QStringLiteral("x"));
    // "x" is already in the set, yet this insert counts too: two inserts and one remove make 3.
    set.insert(QStringLiteral("x"));
    set.remove(QStringLiteral("x"));

    EXPECT_EQ(listSpy.count(), 4);
    EXPECT_EQ(mapSpy.count(), 2);
    EXPECT_EQ(setSpy.count(), 3);
}

TEST(Observable, BindNowRunsAtOnceAndOnChange)
{
    Observable<QString> text;
    QObject context;
    QStringList seen;
    bindNow(text, &context, [&] { seen << text(); });
    text.set(QStringLiteral("a"));
    text.set(QStringLiteral("a"));
    text.set(QStringLiteral("b"));
    EXPECT_EQ(seen, (QStringList{QString(), QStringLiteral("a"), QStringLiteral("b")}));
}
