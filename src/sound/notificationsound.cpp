// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include "notificationsound.h"

#include <QFile>

#include "soundoutput.h"

namespace kamiro {

// The output is held by reference and must outlive this object. A missing resource leaves the
// buffer empty, and playIncoming still passes it on.
NotificationSound::NotificationSound(SoundOutput& output)
    : output_(output), soundBuffer_(resource(kSoundResourceId)) {}

void NotificationSound::playIncoming() {
    output_.stop();
    // Passes the member, not a temporary, because the output may need the bytes until the next
    // stop.
    output_.play(soundBuffer_);
}

QByteArray NotificationSound::resource(int id) {
    QFile file(QStringLiteral(":/WAVE/%1").arg(id));
    if (!file.open(QIODevice::ReadOnly)) {
        return {};
    }
    return file.readAll();
}

}  // namespace kamiro
