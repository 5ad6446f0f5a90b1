// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

// A host's announcement alone, driven by stdin lines from LAN tests
// on the other machine:
//   publish HANDLE PORT FREE | free N | withdraw | quit
//   flood N PORT     N made-up hosts' services at once, via the responder's library
// Writes "announced NAME" whenever the responder takes the announcement.

#include <avahi-client/client.h>
#include <avahi-client/publish.h>
#include <avahi-common/error.h>
#include <avahi-common/strlst.h>

#include <QCoreApplication>
#include <cstdio>
#include <memory>

#include "avahipublisher.h"
#include "avahiqtpoll.h"
#include "inputcommands.h"

using namespace kamiro;

namespace {

// Many services in one client's entry group, as a hostile host could.
class Flood {
  public:
    Flood(int count, quint16 port) : count_(count), port_(port) {
        int error = 0;
        client_ = avahi_client_new(poll_.api(), AvahiClientFlags(0), &changed, this, &error);
        if (!client_) {
            std::printf("flood failed %s\n", avahi_strerror(error));
        }
    }
    ~Flood() {
        if (client_) {
            avahi_client_free(client_);
        }
    }

  private:
    static void changed(AvahiClient* client, AvahiClientState state, void* self) {
        if (state == AVAHI_CLIENT_S_RUNNING) {
            static_cast<Flood*>(self)->add(client);
        }
    }
    // A responder takes at most 32 entries a group: groups of 25.
    void add(AvahiClient* client) {
        int added = 0;
        for (int first = 0; first < count_; first += 25) {
            AvahiEntryGroup* group = avahi_entry_group_new(client, nullptr, nullptr);
            for (int i = first; i < qMin(first + 25, count_); ++i) {
                const QByteArray name = "flood " + QByteArray::number(i);
                if (avahi_entry_group_add_service(group, AVAHI_IF_UNSPEC, AVAHI_PROTO_INET,
                                                  AvahiPublishFlags(0), name.constData(),
                                                  "_kamiro._tcp", nullptr, nullptr, port_,
                                                  "txtvers=1", "free=1", nullptr) == AVAHI_OK) {
                    ++added;
                }
            }
            avahi_entry_group_commit(group);
        }
        std::printf("flooded %d\n", added);
        std::fflush(stdout);
    }

    AvahiQtPoll poll_;
    AvahiClient* client_ = nullptr;
    int count_;
    quint16 port_;
};

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    auto publisher = std::make_unique<AvahiPublisher>();
    std::unique_ptr<Flood> flood;
    QObject::connect(publisher.get(), &AvahiPublisher::announced, [](const QString& name) {
        std::printf("announced %s\n", name.toUtf8().constData());
        std::fflush(stdout);
    });
    const auto run = [&](const QString& line) {
        const QStringList words = line.split(QLatin1Char(' '));
        const QString command = words.value(0);
        if (command == QLatin1String("quit")) {
            app.quit();
        } else if (command == QLatin1String("publish") && words.size() == 4) {
            publisher->publish(words[1], quint16(words[2].toUInt()), words[3].toInt());
        } else if (command == QLatin1String("free") && words.size() == 2) {
            publisher->setFreePlaces(words[1].toInt());
        } else if (command == QLatin1String("withdraw")) {
            publisher->withdraw();
        } else if (command == QLatin1String("flood") && words.size() == 3) {
            flood = std::make_unique<Flood>(words[1].toInt(), quint16(words[2].toUInt()));
        }
    };
    const InputCommands commands(run);
    return app.exec();
}
