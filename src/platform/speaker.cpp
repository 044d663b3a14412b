#include "platform/speaker.h"

#include <condition_variable>
#include <deque>
#include <mutex>
#include <thread>

#include "platform/backend.h"

namespace {

constexpr double TicksPerSecond = 18.2065;

struct Tone {
    double Frequency;
    double Seconds;
};

// A worker thread plays queued tones in order, so the caller never waits for them.
struct TonePlayer {
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Idle;
    std::deque<Tone> Queue;
    bool Playing = false;
    bool Started = false;
    void (*Sound)(double, double) = nullptr;
};

// Never destroyed: the detached worker still waits on its condition variable when
// the program exits, and destroying that would block the exit for ever.
TonePlayer& Player = *new TonePlayer;
bool Background = false;

void PlayQueue() {
    std::unique_lock<std::mutex> hold(Player.Lock);
    for (;;) {
        Player.Wake.wait(hold, [] { return !Player.Queue.empty(); });
        Tone tone = Player.Queue.front();
        Player.Queue.pop_front();
        Player.Playing = true;
        auto sound = Player.Sound;
        hold.unlock();
        if (sound) sound(tone.Frequency, tone.Seconds);
        hold.lock();
        Player.Playing = false;
        if (Player.Queue.empty()) Player.Idle.notify_all();
    }
}

}  // namespace

void SetToneBackground(bool background) { Background = background; }

void PlayTone(double frequency, double ticks) {
    if (Backend().SoundTone) Backend().SoundTone(frequency, ticks / TicksPerSecond, Background);
}

void QueueTone(void (*sound)(double, double), double frequency, double seconds) {
    std::lock_guard<std::mutex> hold(Player.Lock);
    Player.Sound = sound;
    if (!Player.Started) {
        Player.Started = true;
        std::thread(PlayQueue).detach();
    }
    Player.Queue.push_back({frequency, seconds});
    Player.Wake.notify_one();
}

void DrainTones() {
    std::unique_lock<std::mutex> hold(Player.Lock);
    Player.Idle.wait(hold, [] { return Player.Queue.empty() && !Player.Playing; });
}
