#pragma once

#include <functional>
#include <QByteArray>

// A playable sound: the bytes of a WAV file. Playing is its one operation.
//
// The program carries no audio library, so by default Play rings the
// desktop's bell; a player installed with setPlayer (a sound back end, or a
// test that counts plays) takes the WAV bytes instead.
class Sound
{
public:
    explicit Sound(QByteArray wav) : m_wav(std::move(wav)) {}

    const QByteArray &data() const { return m_wav; }
    void Play() const;

    using Player = std::function<void(const QByteArray &wav)>;
    // An empty player restores the bell.
    static void setPlayer(Player player);

private:
    QByteArray m_wav;
};
