/*
 * Three independent waits each set a flag, and a frame observer turns the three flags into one
 * completion. The remote-values wait can also complete directly, without looking at the other two.
 * Observers and timers are gathered in m_subscribers, so completion can end them together.
 */
#include "FirebaseWaiter.h"

#include "engine/Log.h"

namespace framework {

FirebaseWaiter::FirebaseWaiter(std::shared_ptr<ActionCommand::Factory> commandFactory, std::shared_ptr<rx::MainLoop> loop,
    std::shared_ptr<BootJournal> journal, std::shared_ptr<FirebaseConfig> config, std::shared_ptr<FirebaseManager> firebaseManager,
    std::shared_ptr<IFirebaseAnalyticsManager> firebaseAnalyticsManager)
    : AbstractWaiter(std::move(commandFactory), loop, std::move(journal))
    , m_loop(std::move(loop))
    , m_config(std::move(config))
    , m_firebaseManager(std::move(firebaseManager))
    , m_firebaseAnalyticsManager(std::move(firebaseAnalyticsManager))
{
}

void FirebaseWaiter::execute()
{
    // Registered before the waits because waitForRemoteValues() may complete on the spot and clear
    // m_subscribers; an observer added after that would outlive the completion.
    m_subscribers.add(m_loop->everyFrame([this](const std::uint64_t&) {
        if (m_tokenReceived && m_analyticsIdReceived && m_fetchConfigsCompleted)
            completeOnce();
    }));
    waitForDeviceToken();
    waitForAnalyticsId();
    // Comes last for the same reason: clearing here also ends what the two waits above subscribed.
    waitForRemoteValues();
}

void FirebaseWaiter::waitForDeviceToken()
{
    auto& received = m_firebaseManager->deviceTokenReceived();
    if (received.value()) {
        m_tokenReceived = true;
        return;
    }
    m_subscribers.add(received.subscribe([this](const bool& value) {
        if (value)
            m_tokenReceived = true;
    }));
    m_subscribers.add(m_loop->timer(kDeviceTokenTimeout, [this] {
        engine::Log::warning("Get firebase device token timeout");
        m_tokenReceived = true;
    }));
}

void FirebaseWaiter::waitForAnalyticsId()
{
    auto& received = m_firebaseManager->analyticsIdReceived();
    if (received.value()) {
        m_analyticsIdReceived = true;
        return;
    }
    m_subscribers.add(received.subscribe([this](const bool& value) {
        if (value)
            m_analyticsIdReceived = true;
    }));
    m_subscribers.add(m_loop->timer(m_config->m_waitRemotesTimeout, [this] {
        engine::Log::warning("Get firebase analytics id timeout");
        m_analyticsIdReceived = true;
    }));
}

void FirebaseWaiter::waitForRemoteValues()
{
    if (!m_config->m_isRemoteConfigEnable) {
        m_fetchConfigsCompleted = true;
        return;
    }
    if (m_firebaseManager->fetchTried().value()) {
        // A fetch that was tried but failed leaves fetched() false, so the update is reported as
        // timed out (true); a successful one passes false.
        m_firebaseManager->updateConfigs(!m_firebaseManager->fetched().value());
        completeOnce();
        return;
    }
    // The value is ignored because this flag only ever changes to true. Values are bound before
    // the wait is marked as met, so the frame check cannot complete ahead of them.
    m_subscribers.add(m_firebaseManager->fetchTried().subscribe([this](const bool&) {
        m_firebaseManager->updateConfigs(!m_firebaseManager->fetched().value());
        m_fetchConfigsCompleted = true;
    }));
    m_subscribers.add(m_loop->timer(m_config->m_waitRemotesTimeout, [this] {
        m_firebaseManager->updateConfigs(true);
        completeOnce();
    }));
}

void FirebaseWaiter::completeOnce()
{
    if (m_completed)
        return;
    // Set before init() and complete(), so a nested call returns at the guard. The base class has
    // a private flag of the same name; complete(true) sets that one.
    m_completed = true;
    if (m_firebaseAnalyticsManager)
        m_firebaseAnalyticsManager->init();
    m_subscribers.clear();
    complete(true);
}

}
