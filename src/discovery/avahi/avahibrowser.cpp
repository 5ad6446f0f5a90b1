// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahibrowser.h"

#include <avahi-common/address.h>
#include <avahi-common/error.h>

#include "avahirecord.h"

namespace kamiro {

namespace {

// Follows announced hosts through avahi: a running client starts the browser, each new service is
// stored in services_ and queued in waiting_, resolveWaiting opens resolvers while places are
// free, and resolved reports the host. The key ties the library's callbacks to the stored service
// and names the host to the owner, so browsed and resolved must build it from the same four
// values. If the client or the browser fails, dropAll frees everything before the failure is
// reported. Reports are queued on the event loop, so the owner is not called inside a library
// callback.
QString keyOf(AvahiIfIndex interface, AvahiProtocol protocol, const char* name,
              const char* domain) {
    return QStringLiteral("%1/%2/%3/%4")
        .arg(interface)
        .arg(protocol)
        .arg(QString::fromUtf8(name), QString::fromUtf8(domain));
}

// The responder's host name without its domain.
QString machineOf(const char* hostName, const char* domain) {
    QString machine = QString::fromUtf8(hostName);
    // The host name "desk.local" in the domain "local" loses ".local" and gives "desk"; a name
    // with another ending stays whole.
    const QString suffix = QLatin1Char('.') + QString::fromUtf8(domain);
    if (machine.endsWith(suffix)) {
        machine.chop(suffix.size());
    }
    return machine;
}

}  // namespace

AvahiBrowser::AvahiBrowser(BrowserEvents& events)
    : events_(events), connection_([this](AvahiClientState state) { clientState(state); }) {
    if (!client()) {
        unavailable(BrowserEvents::Unavailable::NoResponder, connection_.error());
    }
}

AvahiBrowser::~AvahiBrowser() {
    // connection_ is destroyed after this body, so the browser and resolvers are freed while their
    // client still exists.
    dropAll();
}

void AvahiBrowser::clientState(AvahiClientState state) {
    switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            startBrowsing();
            break;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION:
            break;
        case AVAHI_CLIENT_CONNECTING:
            // Clearing browser_ lets the next running state browse again, since startBrowsing
            // returns while it is set. The hosts forgotten here get no hostLost.
            dropAll();
            unavailable(BrowserEvents::Unavailable::NoResponder, AVAHI_ERR_NO_DAEMON);
            break;
        case AVAHI_CLIENT_FAILURE:
            // A new client waits for the bus and the responder.
            dropAll();
            unavailable(BrowserEvents::Unavailable::NoResponder, connection_.error());
            break;
    }
}

void AvahiBrowser::startBrowsing() {
    // The running state can come again after the responder has settled its host name; the browser
    // made earlier goes on.
    if (browser_) {
        return;
    }
    browser_ = avahi_service_browser_new(client(), AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                         ServiceRecord::kServiceType, nullptr, AvahiLookupFlags(0),
                                         &browsed, this);
    if (!browser_) {
        unavailable(BrowserEvents::Unavailable::Failed, avahi_client_errno(client()));
        return;
    }
    // Availability is reported only after an earlier report that browsing was unavailable, not on
    // a normal first start.
    if (unavailable_) {
        unavailable_ = false;
        deliver([](BrowserEvents& events) { events.browsingAvailable(); });
    }
}

void AvahiBrowser::browsed(AvahiServiceBrowser*, AvahiIfIndex interface, AvahiProtocol protocol,
                           AvahiBrowserEvent event, const char* name, const char* type,
                           const char* domain, AvahiLookupResultFlags, void* self) {
    auto* browser = static_cast<AvahiBrowser*>(self);
    switch (event) {
        case AVAHI_BROWSER_NEW:
            browser->serviceNew(keyOf(interface, protocol, name, domain),
                                Service{interface, protocol, name, type, domain});
            break;
        case AVAHI_BROWSER_REMOVE:
            browser->serviceRemoved(keyOf(interface, protocol, name, domain));
            break;
        case AVAHI_BROWSER_FAILURE: {
            // The error is read before dropAll, whose calls on the same client could change it.
            const int error = avahi_client_errno(browser->client());
            browser->dropAll();
            browser->unavailable(BrowserEvents::Unavailable::Failed, error);
            break;
        }
        case AVAHI_BROWSER_CACHE_EXHAUSTED:
        case AVAHI_BROWSER_ALL_FOR_NOW:
            break;
    }
}

void AvahiBrowser::serviceNew(const QString& key, Service service) {
    // A service turned away here leaves no entry, so its later removal finds nothing and reports
    // nothing.
    if (services_.count(key) || int(services_.size()) >= kMostServices) {
        return;
    }
    services_.emplace(key, std::move(service));
    waiting_.push_back(key);
    resolveWaiting();
}

void AvahiBrowser::serviceRemoved(const QString& key) {
    const auto found = services_.find(key);
    if (found == services_.end()) {
        return;
    }
    Service& service = found->second;
    if (service.resolver) {
        avahi_service_resolver_free(service.resolver);
        // Only a resolver without a first result holds one of the kMostResolving places; a waiting
        // service has no resolver yet.
        if (!service.resolved) {
            --resolving_;
        }
    }
    // service refers into the map, so the flag is copied before the entry is erased.
    const bool reported = service.reported;
    services_.erase(found);
    std::erase(waiting_, key);
    if (reported) {
        // hostFound was queued earlier on the same loop, so the owner sees the host found before
        // it is lost.
        deliver([key](BrowserEvents& events) { events.hostLost(key); });
    }
    resolveWaiting();
}

void AvahiBrowser::resolveWaiting() {
    while (resolving_ < kMostResolving && !waiting_.empty()) {
        const QString key = waiting_.front();
        waiting_.pop_front();
        // at() finds the key because serviceRemoved and dropAll take a service out of both
        // containers.
        Service& service = services_.at(key);
        // IPv4, which the connect dialog's address box takes.
        service.resolver = avahi_service_resolver_new(
            client(), service.interface, service.protocol, service.name.constData(),
            service.type.constData(), service.domain.constData(), AVAHI_PROTO_INET,
            AvahiLookupFlags(0), &resolved, this);
        // If no resolver could be made, no place is taken and the loop goes on to the next
        // service.
        if (service.resolver) {
            ++resolving_;
        }
    }
}

void AvahiBrowser::resolved(AvahiServiceResolver* resolver, AvahiIfIndex interface,
                            AvahiProtocol protocol, AvahiResolverEvent event, const char* name,
                            const char*, const char* domain, const char* hostName,
                            const AvahiAddress* address, uint16_t port, AvahiStringList* txt,
                            AvahiLookupResultFlags, void* self) {
    auto* browser = static_cast<AvahiBrowser*>(self);
    const QString key = keyOf(interface, protocol, name, domain);
    const auto found = browser->services_.find(key);
    // A service removed and added again has the same key but another resolver, so the pointer is
    // compared as well.
    if (found == browser->services_.end() || found->second.resolver != resolver) {
        return;
    }
    Service& service = found->second;
    // This callback runs again when the text record changes. Giving the place back each time would
    // push resolving_ below zero and let more than kMostResolving run.
    if (!service.resolved) {
        service.resolved = true;
        --browser->resolving_;
    }
    if (event == AVAHI_RESOLVER_FAILURE) {
        // Not resolved in time: unreported; a waiting one goes next.
        avahi_service_resolver_free(resolver);
        // The entry stays with a null resolver, so dropAll and serviceRemoved do not free it
        // twice. If the host was reported before, its removal still sends hostLost.
        service.resolver = nullptr;
        browser->resolveWaiting();
        return;
    }
    char text[AVAHI_ADDRESS_STR_MAX];
    avahi_address_snprint(text, sizeof text, address);
    const ServiceRecord::Contents record = avahiRecord::read(txt);
    // Without a handle in the record, the handle is taken from the instance name; missing free
    // places stay empty.
    FoundHost host{key,
                   record.handle.value_or(ServiceRecord::handleOfInstance(QString::fromUtf8(name))),
                   machineOf(hostName, domain),
                   QString::fromLatin1(text),
                   port,
                   record.freePlaces};
    service.reported = true;
    // The host is captured by value because the library's strings last only for this callback. A
    // changed record sends hostFound again with the same key.
    browser->deliver([host](BrowserEvents& events) { events.hostFound(host); });
    browser->resolveWaiting();
}

void AvahiBrowser::unavailable(BrowserEvents::Unavailable why, int error) {
    if (unavailable_) {
        return;
    }
    // The flag holds back further reports until startBrowsing succeeds, so a lasting outage is
    // reported once.
    unavailable_ = true;
    const QString detail = QString::fromUtf8(avahi_strerror(error));
    deliver([why, detail](BrowserEvents& events) { events.browsingUnavailable(why, detail); });
}

void AvahiBrowser::dropAll() {
    for (auto& [key, service] : services_) {
        if (service.resolver) {
            avahi_service_resolver_free(service.resolver);
        }
    }
    services_.clear();
    waiting_.clear();
    resolving_ = 0;
    if (browser_) {
        avahi_service_browser_free(browser_);
        browser_ = nullptr;
    }
}

void AvahiBrowser::deliver(std::function<void(BrowserEvents&)> report) {
    // With this object as context, Qt discards the queued call if the browser is destroyed first.
    QMetaObject::invokeMethod(
        this, [this, report = std::move(report)] { report(events_); }, Qt::QueuedConnection);
}

}  // namespace kamiro
