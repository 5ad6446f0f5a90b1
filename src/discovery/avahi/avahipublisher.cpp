// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "avahipublisher.h"

#include <avahi-common/alternative.h>
#include <avahi-common/error.h>
#include <avahi-common/malloc.h>

#include <QtDebug>
#include <memory>

#include "avahirecord.h"

namespace kamiro {

namespace {

// Alternative names tried against local services holding ours.
constexpr int kNameTries = 20;

// Announces the host's service through avahi and keeps its free places current. publish stores
// what is wanted, and announce builds the entry group from it, called by publish, when the client
// runs and after a name collision; the outcome arrives in groupState. Later changes of the free
// places go through sendFreePlaces, which updates just the text record of an established group.
// wanted_ outlives a lost responder, so the service can be announced again.
struct StringListFree {
    void operator()(AvahiStringList* list) const { avahi_string_list_free(list); }
};
using StringList = std::unique_ptr<AvahiStringList, StringListFree>;

QByteArray alternative(const QByteArray& name) {
    // The library allocates the new name, so it is copied and then freed with avahi_free. "Host"
    // gives "Host #2", and that gives "Host #3".
    char* next = avahi_alternative_service_name(name.constData());
    const QByteArray result(next);
    avahi_free(next);
    return result;
}

}  // namespace

AvahiPublisher::AvahiPublisher()
    : connection_([this](AvahiClientState state) { clientState(state); }) {
    freeTimer_.setSingleShot(true);
    connect(&freeTimer_, &QTimer::timeout, this, &AvahiPublisher::sendFreePlaces);
    if (!client()) {
        qWarning("The host cannot be announced on the network: %s",
                 avahi_strerror(connection_.error()));
    }
}

AvahiPublisher::~AvahiPublisher() {
    withdraw();
    // The group is freed here while connection_, destroyed after this body, still holds its
    // client.
    dropGroup();
}

void AvahiPublisher::publish(const QString& handle, quint16 port, int freePlaces) {
    wanted_ = Wanted{handle, port, freePlaces};
    // An empty name makes announce build it from the new handle instead of keeping an alternative
    // from an earlier collision.
    name_.clear();
    announce();
}

void AvahiPublisher::setFreePlaces(int freePlaces) {
    if (!wanted_ || wanted_->freePlaces == freePlaces) {
        return;
    }
    // The value is stored even while the timer runs, so the timer sends the latest: changes to 3,
    // 2 and 1 during one wait send only 1.
    wanted_->freePlaces = freePlaces;
    if (!freeTimer_.isActive()) {
        // If the last update was 100 ms ago, the timer waits 150 ms; after 250 ms or more, or with
        // nothing sent yet, it fires at the loop's next turn.
        const qint64 waited = sinceFreeSent_.isValid() ? sinceFreeSent_.elapsed() : kFreeInterval;
        freeTimer_.start(int(qMax<qint64>(0, kFreeInterval - waited)));
    }
}

void AvahiPublisher::withdraw() {
    wanted_.reset();
    freeTimer_.stop();
    name_.clear();
    established_ = false;
    if (group_) {
        // Sends the goodbyes at once.
        avahi_entry_group_reset(group_);
    }
}

QString AvahiPublisher::announcedName() const {
    return established_ ? QString::fromUtf8(name_) : QString();
}

void AvahiPublisher::groupChanged(AvahiEntryGroup*, AvahiEntryGroupState state, void* self) {
    static_cast<AvahiPublisher*>(self)->groupState(state);
}

void AvahiPublisher::clientState(AvahiClientState state) {
    switch (state) {
        case AVAHI_CLIENT_S_RUNNING:
            // This can run during construction, before any publish; announce then makes an empty
            // group and stops.
            announce();
            break;
        case AVAHI_CLIENT_S_REGISTERING:
        case AVAHI_CLIENT_S_COLLISION:
            // The machine's name is being settled; the service follows.
            if (group_) {
                avahi_entry_group_reset(group_);
            }
            established_ = false;
            break;
        case AVAHI_CLIENT_CONNECTING:
            // The responder went, and its entry groups with it.
            dropGroup();
            break;
        case AVAHI_CLIENT_FAILURE:
            // The bus went: a new client waits for it and the responder.
            dropGroup();
            break;
    }
}

void AvahiPublisher::groupState(AvahiEntryGroupState state) {
    switch (state) {
        case AVAHI_ENTRY_GROUP_ESTABLISHED:
            established_ = true;
            emit announced(QString::fromUtf8(name_));
            // A change made while the group was registering could not be sent, because
            // sendFreePlaces needs an established group; it is caught up here.
            if (wanted_ && wanted_->freePlaces != sentFree_) {
                sendFreePlaces();
            }
            break;
        case AVAHI_ENTRY_GROUP_COLLISION:
            // Another machine holds the name.
            name_ = alternative(name_);
            // name_ is not empty now, so announce keeps the alternative.
            announce();
            break;
        case AVAHI_ENTRY_GROUP_FAILURE:
            qWarning("The responder could not announce the host: %s",
                     avahi_strerror(avahi_client_errno(client())));
            established_ = false;
            break;
        case AVAHI_ENTRY_GROUP_UNCOMMITED:
        case AVAHI_ENTRY_GROUP_REGISTERING:
            break;
    }
}

void AvahiPublisher::announce() {
    if (!connection_.running()) {
        return;
    }
    if (!group_) {
        group_ = avahi_entry_group_new(client(), &groupChanged, this);
        if (!group_) {
            qWarning("The host cannot be announced: %s",
                     avahi_strerror(avahi_client_errno(client())));
            return;
        }
    }
    // The reset removes the entries of an earlier announcement, so adding the service again does
    // not collide with our own.
    avahi_entry_group_reset(group_);
    established_ = false;
    if (!wanted_) {
        return;
    }
    if (name_.isEmpty()) {
        // The network's name for the machine, shown by browsers.
        name_ = ServiceRecord::instanceName(wanted_->handle,
                                            QString::fromUtf8(avahi_client_get_host_name(client())))
                    .toUtf8();
    }
    const StringList txt(avahiRecord::textRecord(wanted_->handle, wanted_->freePlaces));
    // Starting as a collision lets the loop make its first try. If all kNameTries names are taken,
    // the result is still a collision and ends in the warning below.
    int result = AVAHI_ERR_COLLISION;
    // A local service holding the name collides at once.
    for (int i = 0; i < kNameTries && result == AVAHI_ERR_COLLISION; ++i) {
        result = avahi_entry_group_add_service_strlst(
            group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name_.constData(),
            ServiceRecord::kServiceType, nullptr, nullptr, wanted_->port, txt.get());
        if (result == AVAHI_ERR_COLLISION) {
            name_ = alternative(name_);
        }
    }
    // A successful commit only means that the responder took the request; established_ waits for
    // groupState.
    if (result == AVAHI_OK) {
        result = avahi_entry_group_commit(group_);
    }
    if (result != AVAHI_OK) {
        qWarning("The host cannot be announced: %s", avahi_strerror(result));
        return;
    }
    // The committed record already holds these free places, so they count as sent and start the
    // interval for the next update.
    sentFree_ = wanted_->freePlaces;
    sinceFreeSent_.start();
}

void AvahiPublisher::dropGroup() {
    // After a bus failure the old client is freed at the loop's next turn, and its groups with it,
    // so group_ must not be kept until then.
    established_ = false;
    if (group_) {
        avahi_entry_group_free(group_);
        group_ = nullptr;
    }
}

void AvahiPublisher::sendFreePlaces() {
    // The timer may fire while the group is being announced anew, or after the value has gone
    // back: from 3 to 2 and back to 3 within one wait sends nothing.
    if (!wanted_ || !group_ || !established_ || wanted_->freePlaces == sentFree_) {
        return;
    }
    const StringList txt(avahiRecord::textRecord(wanted_->handle, wanted_->freePlaces));
    const int result = avahi_entry_group_update_service_txt_strlst(
        group_, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET, AvahiPublishFlags(0), name_.constData(),
        ServiceRecord::kServiceType, nullptr, txt.get());
    // On failure sentFree_ keeps its old value, so the new one still counts as unsent when the
    // group is next established.
    if (result != AVAHI_OK) {
        qWarning("The free places cannot be announced: %s", avahi_strerror(result));
        return;
    }
    sentFree_ = wanted_->freePlaces;
    sinceFreeSent_.start();
}

}  // namespace kamiro
