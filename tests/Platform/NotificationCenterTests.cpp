/*
 * Checks the notification center's delivery contract: posts run blocks synchronously on the
 * posting thread, reach observers by name, and skip observers that were removed or have died.
 * Every test works on the one shared default center, so registrations made by one test are not
 * isolated from the next. What keeps them apart is lifetime: each observer is a local that is gone
 * when its test ends, and a dead observer must no longer be called or counted. The blocks capture
 * test locals by reference and rely on that same rule.
 */
#include <gtest/gtest.h>

#include "Platform/Foundation/NotificationCenter.h"

#include <QObject>

#include <memory>
#include <thread>
#include <vector>

namespace NotificationCenterTestsFile {

using Platform::Notification;
using Platform::NotificationCenter;

namespace {

NotificationCenter& center()
{
    return NotificationCenter::defaultCenter();
}

} // namespace

TEST(NotificationCenter, DeliversOnThePostersThreadBeforePostReturns)
{
    auto observer = std::make_shared<int>(0);
    std::thread::id deliveredOn;
    QVariantMap received;
    bool delivered = false;
    center().addObserver(observer, QStringLiteral("BRTestDone"), [&](const Notification& n) {
        deliveredOn = std::this_thread::get_id();
        received = n.userInfo;
        delivered = true;
    });
    std::thread::id posterId;
    bool deliveredBeforeReturn = false;
    // Posting from a second thread gives the poster an id that differs from the test's own. The
    // join also orders the thread's writes before the checks below, so plain variables suffice.
    std::thread([&] {
        posterId = std::this_thread::get_id();
        center().post(QStringLiteral("BRTestDone"),
            { { QStringLiteral("count"), 3 }, { QStringLiteral("path"), QStringLiteral("/Applications/A.app") } });
        // Sampled on the posting thread straight after the post, so a delivery queued for later
        // would leave this false even if it completed before the join.
        deliveredBeforeReturn = delivered;
    }).join();
    EXPECT_TRUE(deliveredBeforeReturn);
    EXPECT_EQ(deliveredOn, posterId);
    EXPECT_EQ(received.value(QStringLiteral("count")).toInt(), 3);
    EXPECT_EQ(received.value(QStringLiteral("path")).toString(), QStringLiteral("/Applications/A.app"));
}

TEST(NotificationCenter, DeliversByName)
{
    auto observer = std::make_shared<int>(0);
    std::vector<QString> named, all;
    center().addObserver(observer, QStringLiteral("A"), [&](const Notification& n) { named.push_back(n.name); });
    // Registered without a name, this block is expected to see both posts, while the one above
    // sees only A.
    center().addObserver(observer, QString(), [&](const Notification& n) { all.push_back(n.name); });
    center().post(QStringLiteral("A"));
    center().post(QStringLiteral("B"));
    EXPECT_EQ(named, (std::vector<QString> { QStringLiteral("A") }));
    EXPECT_EQ(all, (std::vector<QString> { QStringLiteral("A"), QStringLiteral("B") }));
}

TEST(NotificationCenter, ReleasedSharedObserverIsDropped)
{
    int calls = 0;
    auto observer = std::make_shared<int>(0);
    center().addObserver(observer, QStringLiteral("A"), [&](const Notification&) { ++calls; });
    center().post(QStringLiteral("A"));
    // Exactly 1 also requires that observers left over from earlier tests under the same name are
    // not counted.
    EXPECT_EQ(center().observerCount(QStringLiteral("A")), 1);
    // Drops the test's only reference; the count of 0 below holds only if the registration does
    // not keep the observer alive.
    observer.reset();
    center().post(QStringLiteral("A"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().observerCount(QStringLiteral("A")), 0);
}

TEST(NotificationCenter, DeletedQObjectObserverIsDropped)
{
    int calls = 0;
    auto* observer = new QObject;
    center().addObserver(observer, QStringLiteral("A"), [&](const Notification&) { ++calls; });
    center().post(QStringLiteral("A"));
    delete observer;
    center().post(QStringLiteral("A"));
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(center().observerCount(QStringLiteral("A")), 0);
}

TEST(NotificationCenter, RemoveObserverByNameOrAll)
{
    auto observer = std::make_shared<int>(0);
    auto other = std::make_shared<int>(0);
    std::vector<QString> seen;
    int otherCalls = 0;
    for (const QString& name : { QStringLiteral("A"), QStringLiteral("B") })
        center().addObserver(observer, name, [&](const Notification& n) { seen.push_back(n.name); });
    center().addObserver(other, QStringLiteral("A"), [&](const Notification&) { ++otherCalls; });

    // Removal is keyed by the observer's address. With a name it ends only that registration, so
    // the B block still runs once; without a name, as further down, it ends the rest.
    center().removeObserver(observer.get(), QStringLiteral("A"));
    center().post(QStringLiteral("A"));
    center().post(QStringLiteral("B"));
    EXPECT_EQ(seen, (std::vector<QString> { QStringLiteral("B") }));

    center().removeObserver(observer.get());
    center().post(QStringLiteral("A"));
    center().post(QStringLiteral("B"));
    EXPECT_EQ(seen.size(), 1u);
    // The two posts of A, one after each removal, account for the 2.
    EXPECT_EQ(otherCalls, 2) << "removing one observer touched another";
}

TEST(NotificationCenter, ObserverRemovedDuringAPostIsNotCalled)
{
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    bool secondCalled = false;
    // The check depends on blocks running in registration order: were the second called first, it
    // would set its flag before being removed.
    center().addObserver(
        first, QStringLiteral("A"), [&](const Notification&) { center().removeObserver(second.get()); });
    center().addObserver(second, QStringLiteral("A"), [&](const Notification&) { secondCalled = true; });
    center().post(QStringLiteral("A"));
    EXPECT_FALSE(secondCalled);
}

TEST(NotificationCenter, ObserverReleasedDuringAPostIsNotCalled)
{
    auto first = std::make_shared<int>(0);
    auto second = std::make_shared<int>(0);
    bool secondCalled = false;
    // Here nothing is unregistered; the observer simply dies mid-post, so liveness has to be
    // tested just before each call and not once when the post begins.
    center().addObserver(first, QStringLiteral("A"), [&](const Notification&) { second.reset(); });
    center().addObserver(second, QStringLiteral("A"), [&](const Notification&) { secondCalled = true; });
    center().post(QStringLiteral("A"));
    EXPECT_FALSE(secondCalled) << "an observer that went away during the post was still called";
}

TEST(NotificationCenter, ObserverMayPostAndRegisterFromItsBlock)
{
    auto observer = std::make_shared<int>(0);
    std::vector<QString> seen;
    center().addObserver(observer, QStringLiteral("A"), [&](const Notification&) {
        seen.push_back(QStringLiteral("A"));
        // This block runs after the enclosing one has returned, which is fine because its captures
        // refer to the test's locals. A is posted once, so C is registered once.
        center().addObserver(
            observer, QStringLiteral("C"), [&](const Notification&) { seen.push_back(QStringLiteral("C")); });
        center().post(QStringLiteral("B"));
    });
    center().addObserver(
        observer, QStringLiteral("B"), [&](const Notification&) { seen.push_back(QStringLiteral("B")); });
    center().post(QStringLiteral("A"));
    center().post(QStringLiteral("C"));
    // Posting A records A, then the nested post records B before returning; the later post of C
    // reaches the block registered along the way.
    EXPECT_EQ(seen, (std::vector<QString> { QStringLiteral("A"), QStringLiteral("B"), QStringLiteral("C") }));
}

} // namespace NotificationCenterTestsFile
