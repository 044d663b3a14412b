#include "automsg/mass_kill.h"

#include <string>

#include "automsg/automessage_file.h"
#include "automsg/command_prompts.h"
#include "shell/frame.h"
#include "platform/files.h"
#include "platform/speaker.h"
#include "toolkit/field_editor.h"
#include "toolkit/screen_primitives.h"

void MassKill() {
    ClearPromptRow();
    // Queued in the background: the prompt is ready while the alarm still sounds.
    SetToneBackground(true);
    for (int i = 0; i < 4; ++i) {
        PlayTone(1000, 0.35);
        PlayTone(500, 0.35);
    }
    std::string answer;
    EditField("Mass Kill ALL Autoposts?", "N", answer, 1, 0);
    // Deleted outright, never emptied first: the posts are there or gone.
    if (UpperCase(answer) == "Y") DeleteDoorFile(AutoMessageFileName);
}
