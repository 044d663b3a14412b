/*
 * Passes tones to the backend and runs a worker thread that plays queued ones in order. QueueTone
 * adds a tone and wakes PlayQueue, which sounds it and signals Idle once the queue is empty;
 * DrainTones waits for that signal. Lock guards the queue and the flags these threads share.
 */
#include "platform/speaker.h"

#include <mutex>
#include <thread>

#include "platform/clock.h"
#include "platform/platform_owner.h"

namespace {

void PlayQueue(TonePlayer& player) {
    std::unique_lock<std::mutex> hold(player.Lock);
    for (;;) {
        player.Wake.wait(hold, [&] { return !player.Queue.empty() || player.Stopping; });
        // Checked before the queue, so tones not yet started are dropped; a caller who wants them
        // heard calls DrainTones first.
        if (player.Stopping) return;
        Tone tone = player.Queue.front();
        player.Queue.pop_front();
        player.Playing = true;
        // Copied under the lock, since QueueTone may replace Sound while the tone plays unlocked.
        auto sound = player.Sound;
        hold.unlock();
        if (sound) sound(tone.Frequency, tone.Seconds);
        hold.lock();
        player.Playing = false;
        if (player.Queue.empty()) player.Idle.notify_all();
    }
}

}  // namespace

TonePlayer::~TonePlayer() {
    {
        std::lock_guard<std::mutex> hold(Lock);
        Stopping = true;
    }
    Wake.notify_all();
    if (Worker.joinable()) Worker.join();
}

void SetToneBackground(bool background) { CurrentPlatform().TonesInBackground = background; }

void PlayTone(double frequency, double ticks) {
    if (Backend().SoundTone)
        Backend().SoundTone(frequency, ticks / TicksPerSecond, CurrentPlatform().TonesInBackground);
}

void QueueTone(TonePlayer& player, const std::function<void(double, double)>& sound, double frequency,
               double seconds) {
    std::lock_guard<std::mutex> hold(player.Lock);
    player.Sound = sound;
    if (!player.Worker.joinable()) player.Worker = std::thread(PlayQueue, std::ref(player));
    player.Queue.push_back({frequency, seconds});
    player.Wake.notify_one();
}

void DrainTones(TonePlayer& player) {
    std::unique_lock<std::mutex> hold(player.Lock);
    player.Idle.wait(hold, [&] { return player.Queue.empty() && !player.Playing; });
}
