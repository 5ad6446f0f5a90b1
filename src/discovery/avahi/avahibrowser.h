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

// Finds hosts through avahi-daemon on the system bus: browses the service type on IPv4 and resolves
// each service, keeping the resolver to report text record changes. Floods are bounded: at most
// kMostServices followed (the rest unreported), kMostResolving resolved at once (the rest wait).
// Reports come from the event loop, so a taker may destroy it.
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
    // At the loop's next turn, unless the browser is gone.
    void deliver(std::function<void(BrowserEvents&)> report);

    BrowserEvents& events_;
    AvahiServiceBrowser* browser_ = nullptr;
    std::map<QString, Service> services_;
    // Found, not yet resolved, in the order they came.
    std::deque<QString> waiting_;
    int resolving_ = 0;
    bool unavailable_ = false;
    // Last: its state changes reach the members above from its making on.
    AvahiConnection connection_;
};

}  // namespace kamiro
