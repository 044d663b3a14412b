// The speaker's state in one record, owned by the terminal's state: the queue
// the worker thread plays and the device the tones go to. For speaker.cpp and
// the terminal's tone_devices.cpp, which opens the device.
#pragma once
#include <chrono>
#include <condition_variable>
#include <deque>
#include <functional>
#include <mutex>
#include <thread>

#include "platform/owned_descriptor.h"

struct Tone {
    double Frequency;
    double Seconds;
};

// A worker thread plays queued tones in order, so the caller never waits for
// them. The player's end stops the worker and waits for it: its queue has
// played out by then (DrainTones) or been muted.
struct TonePlayer {
    std::mutex Lock;
    std::condition_variable Wake;
    std::condition_variable Idle;
    std::deque<Tone> Queue;
    bool Playing = false;
    bool Stopping = false;
    std::function<void(double frequency, double seconds)> Sound;
    std::thread Worker;
    ~TonePlayer();
};

enum class ToneOutput { Speaker, Console, Bell };

struct ToneDevice {
    std::once_flag Opened;
    ToneOutput Output = ToneOutput::Bell;
    OwnedDescriptor SpeakerInput;  // the PC speaker's input device, while it is the output
    std::mutex Lock;
    std::condition_variable Muted;
    bool Muting = false;
    std::chrono::steady_clock::time_point LastToneEnd{};
    bool Sounded = false;
};

struct SpeakerState {
    ToneDevice Device;
    TonePlayer Player;  // after the device: its worker ends before the device closes
};
