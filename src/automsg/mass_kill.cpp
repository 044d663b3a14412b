#include "automsg/mass_kill.h"

#include <string>

#include "automsg/automessage_file.h"
#include "automsg/command_prompts.h"
#include "shell/frame.h"
#include "platform/speaker.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

void MassKill(Console& console) {
    ClearPromptRow(console);
    // Queued in the background: the prompt is ready while the alarm still sounds.
    SetToneBackground(true);
    for (int i = 0; i < 4; ++i) {
        PlayTone(1000, 0.35);
        PlayTone(500, 0.35);
    }
    std::string answer;
    EditField("Mass Kill ALL Autoposts?", "N", answer, 1, 0);
    // Emptied under the lock, so a node's write never meets a half-killed file;
    // through a link the shared target is emptied and the link stays.
    if (UpperCase(answer) == "Y") KillAllAutoMessages(console);
}
