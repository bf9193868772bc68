/*
 * Plays through one player shared by all sounds, or rings the bell while none is set.
 */
#include "platform/Sound.h"

#include <QApplication>

namespace {

Sound::Player &player()
{
    static Sound::Player instance;
    return instance;
}

} // namespace

void Sound::Play() const
{
    if (player())
        player()(m_wav);
    else
        QApplication::beep();
}

void Sound::setPlayer(Player newPlayer)
{
    player() = std::move(newPlayer);
}
