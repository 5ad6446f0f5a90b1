// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#pragma once

#include <avahi-client/client.h>
#include <avahi-client/lookup.h>

#include <QObject>
#include <deque>
#include <functional>
#include <map>

#include "avahiconnection.h"
#include "servicebrowser.h"

namespace kamiro {

// Looks for hosts through the system's responder (avahi-daemon, over the system bus): browses
// the hosts' service type on IPv4 and resolves each service it finds, keeping its resolver so
// that changes of its text record are reported too. What the network can flood is bounded: at
// most kMostServices services are followed (the rest are not reported) and at most
// kMostResolving resolved at once (the rest wait in turn). Every report reaches the events from
// the event loop, so that whoever takes one may destroy the browser.
class AvahiBrowser final : public QObject, public ServiceBrowser {
    Q_OBJECT

  public:
    static constexpr int kMostServices = 100;
    static constexpr int kMostResolving = 8;

    explicit AvahiBrowser(BrowserEvents& events);
    ~AvahiBrowser() override;

  private:
    struct Service {
        AvahiIfIndex interface;
        AvahiProtocol protocol;
        QByteArray name;
        QByteArray type;
        QByteArray domain;
        AvahiServiceResolver* resolver = nullptr;
        bool resolved = false;
        bool reported = false;
    };

    static void browsed(AvahiServiceBrowser* browser, AvahiIfIndex interface,
                        AvahiProtocol protocol, AvahiBrowserEvent event, const char* name,
                        const char* type, const char* domain, AvahiLookupResultFlags flags,
                        void* self);
    static void resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface,
                         AvahiProtocol protocol, AvahiResolverEvent event, const char* name,
                         const char* type, const char* domain, const char* hostName,
                         const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                         AvahiLookupResultFlags flags, void* self);

    AvahiClient* client() const { return connection_.client(); }
    void clientState(AvahiClientState state);
    void startBrowsing();
    void serviceNew(const QString& key, Service service);
    void serviceRemoved(const QString& key);
    void resolveWaiting();
    void unavailable(BrowserEvents::Unavailable why, int error);
    void dropAll();
    // Hands a report to the events at the event loop's next turn, unless the browser is gone.
    void deliver(std::function<void(BrowserEvents&)> report);

    BrowserEvents& events_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<QString, Service> services_;
    // The services found and not yet resolved, in the order they came.
    std::deque<QString> waiting_;
    int resolving_ = 0;
    bool unavailable_ = false;
    // Last: its changes of state reach the members above from its making on.
    AvahiConnection connection_;
};

}  // namespace kamiro
