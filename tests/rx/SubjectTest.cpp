// Subjects, observable values, single values and subscriptions: delivery order, changes made from inside
// callbacks, and disposal.
#include "rx/ReactiveProperty.h"
#include "rx/Single.h"
#include "rx/Subject.h"

#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

using namespace rx;

// Sends values through subjects, properties and singles and compares what the observers recorded,
// in order, with the expected list or count. Callbacks write into locals captured by reference,
// and tagged entries such as "a1" show both who heard a value and which one. Several callbacks
// also dispose handles, subscribe or destroy the subject while a delivery is running, so those
// cases pin down what a delivery in progress must tolerate.
TEST(SubjectTest, DeliversInSubscriptionOrderUntilDisposed)
{
    Subject<int> subject;
    std::vector<std::string> heard;
    Subscription a = subject.subscribe([&](const int& v) { heard.push_back("a" + std::to_string(v)); });
    Subscription b = subject.subscribe([&](const int& v) { heard.push_back("b" + std::to_string(v)); });
    subject.onNext(1);
    a.dispose();
    subject.onNext(2);
    { Subscription gone = std::move(b); }
    // The handle b was moved into a scope that has ended, which unsubscribed it, so 3 reaches
    // nobody.
    subject.onNext(3);
    EXPECT_EQ(heard, (std::vector<std::string> { "a1", "b1", "b2" }));
    EXPECT_EQ(subject.observerCount(), 0u);
}

TEST(SubjectTest, ObserversMayUnsubscribeAndSubscribeFromInsideADelivery)
{
    Subject<int> subject;
    std::vector<std::string> heard;
    // Declared before the callbacks are made, since the first one captures all three by reference.
    Subscription self, other, late;
    self = subject.subscribe([&](const int& v) {
        heard.push_back("self" + std::to_string(v));
        self.dispose(); // itself, while it runs
        other.dispose(); // a later one of the same delivery: it must hear nothing
        // The callback still uses its captures here, after disposing itself, so disposal must not
        // destroy a callable that is running. The new observer misses value 1, whose delivery is
        // under way, and first hears 2.
        late = subject.subscribe([&](const int& w) { heard.push_back("late" + std::to_string(w)); });
    });
    other = subject.subscribe([&](const int& v) { heard.push_back("other" + std::to_string(v)); });
    subject.onNext(1);
    subject.onNext(2);
    EXPECT_EQ(heard, (std::vector<std::string> { "self1", "late2" }));
}

TEST(SubjectTest, ASubjectDestroyedByItsObserverFinishesTheDelivery)
{
    // Held by pointer so that an observer can destroy the subject in the middle of onNext.
    auto subject = std::make_unique<Subject<int>>();
    int heard = 0;
    Subscription first = subject->subscribe([&](const int&) { ++heard; subject.reset(); });
    Subscription second = subject->subscribe([&](const int&) { ++heard; });
    subject->onNext(1);
    // Unlike a disposed observer, the second one still hears the value: destroying the subject
    // does not cut short a delivery already begun.
    EXPECT_EQ(heard, 2);
    first.dispose(); // its subject is gone: nothing happens
    EXPECT_FALSE(first.active());
}

TEST(SubjectTest, CompositeDisposesEverythingAndWhatIsAddedLater)
{
    Subject<int> subject;
    int heard = 0;
    CompositeSubscription all;
    all.add(subject.subscribe([&](const int&) { ++heard; }));
    all.add(subject.subscribe([&](const int&) { ++heard; }));
    subject.onNext(1);
    all.dispose();
    // A composite that has been disposed ends what it is given at once, so this observer misses 2
    // and the count stays at the two calls made for 1.
    all.add(subject.subscribe([&](const int&) { ++heard; }));
    subject.onNext(2);
    EXPECT_EQ(heard, 2);
    EXPECT_EQ(subject.observerCount(), 0u);
}

TEST(ReactivePropertyTest, TellsChangesOnlyOrTheCurrentValueFirst)
{
    ReactiveProperty<int> lives(5);
    std::vector<int> changes, withCurrent;
    Subscription a = lives.subscribe([&](const int& v) { changes.push_back(v); });
    // Hears 5 during this call, before any change, which is why its list has one entry more than
    // the other.
    Subscription b = lives.subscribeWithCurrent([&](const int& v) { withCurrent.push_back(v); });
    lives.set(4);
    lives.set(4); // no change, nobody hears
    lives = 3;
    EXPECT_EQ(changes, (std::vector<int> { 4, 3 }));
    EXPECT_EQ(withCurrent, (std::vector<int> { 5, 4, 3 }));
    EXPECT_EQ(lives.value(), 3);
}

TEST(SingleTest, CompletesOnceAndAnswersLateSubscribersAtOnce)
{
    SingleSource<int> source;
    Single<int> single = source.single();
    std::vector<int> heard;
    Subscription early = single.subscribe([&](const int& v) { heard.push_back(v); });
    Subscription dropped = single.subscribe([&](const int& v) { heard.push_back(-v); });
    // Had it stayed subscribed, -7 would appear in the list.
    dropped.dispose();
    EXPECT_TRUE(source.succeed(7));
    EXPECT_FALSE(source.succeed(8));
    EXPECT_FALSE(source.fail("late"));
    // The source has already completed with 7, so the callback runs inside subscribe and adds 70.
    // The refused 8 and the refused error left the value as it was.
    Subscription late = single.subscribe([&](const int& v) { heard.push_back(v * 10); });
    EXPECT_EQ(heard, (std::vector<int> { 7, 70 }));
    EXPECT_EQ(single.value(), 7);
}

TEST(SingleTest, AnErrorReachesOnlyTheErrorHandler)
{
    std::string error;
    bool value = false;
    // The single has failed before anyone subscribes, so the error handler has to run within this
    // call for the checks below to hold.
    Subscription s = Single<bool>::error("offline").subscribe([&](const bool&) { value = true; }, [&](const std::string& e) { error = e; });
    EXPECT_FALSE(value);
    EXPECT_EQ(error, "offline");
}

TEST(SingleTest, ASubscriberDisposedDuringCompletionHearsNothing)
{
    SingleSource<int> source;
    Subscription second;
    int heard = 0;
    Subscription first = source.single().subscribe([&](const int&) { ++heard; second.dispose(); });
    // Both singles come from one source and share its completion. The first subscriber disposes
    // this one before its turn; had it run, the total would be 101.
    second = source.single().subscribe([&](const int&) { heard += 100; });
    source.succeed(1);
    EXPECT_EQ(heard, 1);
}
