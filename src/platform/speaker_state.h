// The speaker's state in one record: the queue the worker thread plays, the
// device the tones go to, and the mode. For speaker.cpp and the terminal's
// tone_devices.cpp, which opens the device.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <mutex>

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

enum class ToneOutput { Speaker, Console, Bell };

struct ToneDevice {
    std::once_flag Opened;
    ToneOutput Output = ToneOutput::Bell;
    int Descriptor = -1;
    std::mutex Lock;
    std::condition_variable Muted;
    bool Muting = false;
    std::chrono::steady_clock::time_point LastToneEnd{};
    bool Sounded = false;
};

struct SpeakerState {
    TonePlayer Player;
    ToneDevice Device;
    bool Background = false;  // tones are queued, the caller goes on
};

SpeakerState& Speaker();
