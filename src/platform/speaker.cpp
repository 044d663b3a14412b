/*
 * Passes tones to the attached backend and offers backends a queue played by a single worker
 * thread. The queue and its flags are touched only under the player's Lock; Wake tells the worker
 * of a new tone, Idle tells DrainTones that the last has ended.
 */
#include "platform/speaker.h"

#include <mutex>
#include <thread>

#include "platform/backend.h"
#include "platform/clock.h"
#include "platform/speaker_state.h"

namespace {

void PlayQueue() {
    TonePlayer& player = Speaker().Player;
    std::unique_lock<std::mutex> hold(player.Lock);
    for (;;) {
        player.Wake.wait(hold, [&] { return !player.Queue.empty(); });
        Tone tone = player.Queue.front();
        player.Queue.pop_front();
        // Set under the same hold of the lock as the pop, or DrainTones could find the queue empty
        // while this tone still sounds.
        player.Playing = true;
        auto sound = player.Sound;
        // Played unlocked, so QueueTone need not wait for the tone to end.
        hold.unlock();
        if (sound) sound(tone.Frequency, tone.Seconds);
        hold.lock();
        player.Playing = false;
        if (player.Queue.empty()) player.Idle.notify_all();
    }
}

}  // namespace

void SetToneBackground(bool background) { Speaker().Background = background; }

void PlayTone(double frequency, double ticks) {
    if (Backend().SoundTone) Backend().SoundTone(frequency, ticks / TicksPerSecond, Speaker().Background);
}

void QueueTone(void (*sound)(double, double), double frequency, double seconds) {
    TonePlayer& player = Speaker().Player;
    std::lock_guard<std::mutex> hold(player.Lock);
    player.Sound = sound;
    if (!player.Started) {
        player.Started = true;
        std::thread(PlayQueue).detach();
    }
    player.Queue.push_back({frequency, seconds});
    player.Wake.notify_one();
}

void DrainTones() {
    TonePlayer& player = Speaker().Player;
    std::unique_lock<std::mutex> hold(player.Lock);
    player.Idle.wait(hold, [&] { return player.Queue.empty() && !player.Playing; });
}
