// SPDX-FileCopyrightText: 2026 KAMIRO Project
// SPDX-License-Identifier: GPL-3.0-or-later

#include <QTest>
#include <QtEndian>

#include "notificationsound.h"
#include "qtsoundoutput.h"
#include "soundoutput.h"
#include "waveimage.h"

using namespace kamiro;

namespace {

// Records the calls in order, and whether a sound is playing after each.
class RecordingOutput final : public SoundOutput {
  public:
    // Clears playing as well, so a play() directly after it does not count as an overlap.
    void stop() override {
        calls << QStringLiteral("stop");
        playing = false;
    }
    void play(const QByteArray& wave) override {
        // Must come before playing is set below. Once true it stays true, so a single overlap
        // anywhere in the test is still seen at the end.
        overlapped = overlapped || playing;
        // Only the size is recorded, so two images of the same length look alike in the calls.
        calls << QStringLiteral("play(%1)").arg(wave.size());
        playing = true;
    }

    QStringList calls;
    bool playing = false;
    bool overlapped = false;
};

// The buffer needs its two bytes before the write through data(). le16(1) gives 01 00 whatever the
// byte order of the machine.
QByteArray le16(quint16 value) {
    QByteArray bytes(2, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

QByteArray le32(quint32 value) {
    QByteArray bytes(4, '\0');
    qToLittleEndian(value, bytes.data());
    return bytes;
}

// The length field leaves out the pad byte: "xyz" gives a length of 3 but a chunk of 4 + 4 + 3 + 1
// = 12 bytes.
QByteArray chunk(const QByteArray& id, const QByteArray& body) {
    QByteArray out = id + le32(body.size()) + body;
    return body.size() % 2 == 0 ? out : out + '\0';
}

// A block is one sample for every channel: 2 channels of 16 bits make 2 * 16 / 8 = 4 bytes, so
// 44,100 blocks are 176,400 bytes a second.
QByteArray pcmFormat(quint16 format, quint16 channels, quint32 rate, quint16 bits) {
    const quint16 block = channels * bits / 8;
    return chunk("fmt ", le16(format) + le16(channels) + le32(rate) + le32(rate * block) +
                             le16(block) + le16(bits));
}

// The size counts "WAVE" and the chunks, but not "RIFF" or the size field, so it is the total
// minus 8.
QByteArray riff(const QByteArray& chunks) {
    return "RIFF" + le32(4 + chunks.size()) + "WAVE" + chunks;
}

}  // namespace

class TestNotificationSound : public QObject {
    Q_OBJECT

  private slots:
    void aNewNotificationCutsOffTheOneBefore();
    void theImageIsTheChimeOfTheResources_data();
    void theImageIsTheChimeOfTheResources();
    void parseWaveImages_data();
    void parseWaveImages();
    void withoutAnAudioDeviceNothingSounds();
};

// Two lines within the sound's length: the first stops before the second starts, which plays the
// whole image.
void TestNotificationSound::aNewNotificationCutsOffTheOneBefore() {
    // Declared before the sound that plays through it, so it is destroyed after it.
    RecordingOutput output;
    NotificationSound sound(output);
    sound.playIncoming();
    sound.playIncoming();
    // A stop comes before the first play too, although nothing is sounding yet.
    QCOMPARE(output.calls,
             (QStringList{u"stop"_qs, u"play(21372)"_qs, u"stop"_qs, u"play(21372)"_qs}));
    QVERIFY(!output.overlapped);
}

// The header of the embedded sound, field by field.
void TestNotificationSound::theImageIsTheChimeOfTheResources_data() {
    QTest::addColumn<int>("offset");
    QTest::addColumn<QByteArray>("bytes");
    QTest::newRow("RIFF") << 0 << QByteArray("RIFF");
    QTest::newRow("RIFF size") << 4 << le32(21372 - 8);
    QTest::newRow("WAVE") << 8 << QByteArray("WAVE");
    QTest::newRow("fmt chunk") << 12 << QByteArray("fmt ");
    // The format body is 16 bytes, which puts the next chunk at 12 + 8 + 16 = 36.
    QTest::newRow("fmt size") << 16 << le32(16);
    QTest::newRow("PCM") << 20 << le16(1);
    QTest::newRow("2 channels") << 22 << le16(2);
    QTest::newRow("44,100 a second") << 24 << le32(44100);
    QTest::newRow("176,400 bytes a second") << 28 << le32(176400);
    QTest::newRow("4 bytes a block") << 32 << le16(4);
    QTest::newRow("16 bits") << 34 << le16(16);
    QTest::newRow("data chunk") << 36 << QByteArray("data");
    // The 44 header bytes and 21,328 sample bytes make the 21,372 of the image: 5,332 blocks, or
    // about 0.12 seconds.
    QTest::newRow("data size") << 40 << le32(21328);
}

void TestNotificationSound::theImageIsTheChimeOfTheResources() {
    QFETCH(int, offset);
    QFETCH(QByteArray, bytes);
    const QByteArray image = NotificationSound::resource(NotificationSound::kSoundResourceId);
    QCOMPARE(image.size(), 21372);
    // Compared as spaced hex, so that a failure prints readable bytes.
    QCOMPARE(image.mid(offset, bytes.size()).toHex(' '), bytes.toHex(' '));
}

void TestNotificationSound::parseWaveImages_data() {
    const QByteArray samples("\x01\x02\x03\x04\x05\x06\x07\x08", 8);
    QTest::addColumn<QByteArray>("image");
    QTest::addColumn<bool>("playable");
    QTest::addColumn<int>("channels");
    QTest::addColumn<int>("rate");
    QTest::addColumn<int>("bits");
    QTest::addColumn<QByteArray>("samples");
    QTest::newRow("stereo 16 bit") << riff(pcmFormat(1, 2, 44100, 16) + chunk("data", samples))
                                   << true << 2 << 44100 << 16 << samples;
    // Three sample bytes are padded to four in the image, yet must come back as three.
    QTest::newRow("mono 8 bit") << riff(pcmFormat(1, 1, 22050, 8) + chunk("data", "abc")) << true
                                << 1 << 22050 << 8 << QByteArray("abc");
    // Reaching "data" takes a step over the pad byte after "xyz"; without it the next id would be
    // read one byte early.
    QTest::newRow("a chunk of odd length before the data")
        << riff(pcmFormat(1, 2, 44100, 16) + chunk("LIST", "xyz") + chunk("data", samples)) << true
        << 2 << 44100 << 16 << samples;
    // Only the format code differs from the first row, so it alone makes the image unplayable.
    QTest::newRow("compressed") << riff(pcmFormat(2, 2, 44100, 16) + chunk("data", samples))
                                << false << 0 << 0 << 0 << QByteArray();
    QTest::newRow("no format before the data")
        << riff(chunk("data", samples) + pcmFormat(1, 2, 44100, 16)) << false << 0 << 0 << 0
        << QByteArray();
    // The data chunk still announces 8 bytes, but only 5 are left.
    QTest::newRow("data cut short")
        << riff(pcmFormat(1, 2, 44100, 16) + chunk("data", samples)).chopped(3) << false << 0 << 0
        << 0 << QByteArray();
    QTest::newRow("not RIFF") << QByteArray("RIFX....WAVE") << false << 0 << 0 << 0 << QByteArray();
    QTest::newRow("empty") << QByteArray() << false << 0 << 0 << 0 << QByteArray();
}

void TestNotificationSound::parseWaveImages() {
    QFETCH(QByteArray, image);
    QFETCH(bool, playable);
    const std::optional<WaveImage> wave = WaveImage::parse(image);
    // A mismatch returns here, so the fields below are read only from a wave that exists. The
    // zeros in the unplayable rows are never compared.
    QCOMPARE(wave.has_value(), playable);
    if (playable) {
        QTEST(wave->channels, "channels");
        QTEST(wave->sampleRate, "rate");
        QTEST(wave->bitsPerSample, "bits");
        QTEST(wave->samples, "samples");
    }
}

// Without a sound server (as on the test machines) sounds go nowhere quietly, including one cut off
// by the next.
void TestNotificationSound::withoutAnAudioDeviceNothingSounds() {
    QtSoundOutput output;
    NotificationSound sound(output);
    for (int i = 0; i < 3; ++i) {
        sound.playIncoming();
        // Far shorter than the sound, so the next call arrives while this one would still be
        // playing.
        QTest::qWait(5);
    }
    // Nothing is compared afterwards: the test passes by getting through these calls.
    output.play(QByteArray("not a wave"));
    output.stop();
}

QTEST_GUILESS_MAIN(TestNotificationSound)
#include "tst_notificationsound.moc"
