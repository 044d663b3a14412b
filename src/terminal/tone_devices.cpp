/*
 * Plays a tone by starting it on the chosen output, waiting out its length and stopping it. The
 * output is chosen once, at the first tone, and drops to the bell if the device later refuses. The
 * player holds the device's lock except while it waits, which is when MuteTones can get in, set
 * the flag and wake it.
 */
#include "terminal/tone_devices.h"

#include <dirent.h>
#include <fcntl.h>
#include <linux/input.h>
#include <linux/kd.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cctype>
#include <chrono>
#include <cstring>
#include <mutex>
#include <string>

#include "platform/owned_descriptor.h"
#include "platform/speaker_state.h"

namespace {

constexpr long PitClock = 1193180;  // the PC timer's input, which KIOCSOUND divides

bool NameIsSpeaker(const char* name) {
    std::string lower;
    for (const char* c = name; *c; ++c) lower += static_cast<char>(std::tolower(static_cast<unsigned char>(*c)));
    return lower.find("speaker") != std::string::npos;
}

int OpenSpeakerDevice() {
    OwnedDirectory folder{opendir("/dev/input")};
    if (!folder) return -1;
    int found = -1;
    while (dirent* entry = readdir(folder.get())) {
        if (std::strncmp(entry->d_name, "event", 5) != 0) continue;
        std::string path = std::string("/dev/input/") + entry->d_name;
        OwnedDescriptor fd(open(path.c_str(), O_WRONLY | O_CLOEXEC | O_NONBLOCK));
        if (!fd.IsOpen()) continue;
        // One byte is held back from the ioctl, so the name ends in a zero whatever its length.
        char name[256] = {};
        unsigned long sounds = 0;
        // A matching name is not enough: the device must also report that it can play tones of a
        // given frequency.
        if (ioctl(fd.Get(), EVIOCGNAME(sizeof name - 1), name) >= 0 && NameIsSpeaker(name) &&
            ioctl(fd.Get(), EVIOCGBIT(EV_SND, sizeof sounds), &sounds) >= 0 && (sounds & (1UL << SND_TONE))) {
            found = fd.Release();  // the speaker's for the rest of the run
            break;
        }
    }
    return found;
}

// KIOCSOUND works only on a virtual console: KDGKBTYPE tells one apart.
bool StandardInputIsConsole() {
    char type = 0;
    // Asking for sound 0 makes no noise but shows that the call is permitted here.
    return isatty(STDIN_FILENO) && ioctl(STDIN_FILENO, KDGKBTYPE, &type) == 0 && ioctl(STDIN_FILENO, KIOCSOUND, 0) == 0;
}

void OpenToneOutput(ToneDevice& device) {
    device.SpeakerInput.Reset(OpenSpeakerDevice());
    if (device.SpeakerInput.IsOpen()) {
        device.Output = ToneOutput::Speaker;
    } else if (StandardInputIsConsole()) {
        device.Output = ToneOutput::Console;
    }
}

bool SpeakerTone(ToneDevice& device, int hertz) {
    input_event event = {};
    event.type = EV_SND;
    event.code = SND_TONE;
    event.value = hertz;
    return write(device.SpeakerInput.Get(), &event, sizeof event) == static_cast<ssize_t>(sizeof event);
}

// Starts (hertz > 0) or stops the tone; false when the device refuses.
bool SetTone(ToneDevice& device, int hertz) {
    switch (device.Output) {
    case ToneOutput::Speaker: return SpeakerTone(device, hertz);
    // The console takes a divisor, not a frequency: 440 Hz becomes 1193180 / 440 = 2711. Zero
    // means silence and must not be divided by.
    case ToneOutput::Console: return ioctl(STDIN_FILENO, KIOCSOUND, hertz > 0 ? PitClock / hertz : 0) == 0;
    case ToneOutput::Bell: return false;
    }
    return false;
}

}  // namespace

void PlayToneOnDevice(ToneDevice& device, double frequency, double seconds, const std::function<void()>& ring) {
    // Done before the clock is read, so that the search for a device does not shorten the first
    // tone.
    std::call_once(device.Opened, [&device] { OpenToneOutput(device); });
    auto start = std::chrono::steady_clock::now();
    auto length = std::chrono::duration_cast<std::chrono::steady_clock::duration>(
        std::chrono::duration<double>(seconds > 0 ? seconds : 0));
    // Frequencies outside hearing are rests, as on the PC speaker.
    int hertz = frequency >= 20 && frequency <= 20000 ? static_cast<int>(frequency + 0.5) : 0;
    std::unique_lock<std::mutex> hold(device.Lock);
    if (device.Muting) return;
    bool sounding = false;
    if (hertz > 0 && device.Output != ToneOutput::Bell) {
        sounding = SetTone(device, hertz);
        if (!sounding) device.Output = ToneOutput::Bell;  // the device went away: fall back for good
    }
    // Not an else branch: a tone whose device has just failed arrives here and can still ring the
    // bell.
    if (hertz > 0 && device.Output == ToneOutput::Bell) {
        bool new_burst = !device.Sounded || start - device.LastToneEnd > std::chrono::milliseconds(500);
        if (new_burst && ring) ring();
    }
    // Rests wait here too. The wait releases the lock, and its condition lets it end early only on
    // muting, not on a chance wake-up.
    device.Muted.wait_until(hold, start + length, [&] { return device.Muting; });
    if (sounding) SetTone(device, 0);
    // Rests leave LastToneEnd alone, so a rest of 600 ms between two tones starts a new burst and
    // one of 200 ms does not.
    if (hertz > 0) {
        device.Sounded = true;
        device.LastToneEnd = std::chrono::steady_clock::now();
    }
}

void MuteTones(ToneDevice& device) {
    std::lock_guard<std::mutex> hold(device.Lock);
    // Set under the lock, so that it cannot fall between the player's check of the flag and its
    // going to sleep, where the wake-up would be lost.
    device.Muting = true;
    device.Muted.notify_all();
}
